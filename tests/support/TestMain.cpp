/*
 * Test program entry point that runs every test under a plain QApplication.
 */
#include "TestMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    return runTests<QApplication>(argc, argv);
}

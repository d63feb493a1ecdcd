#include "app/Application.h"
#include "support/TestMain.h"

// The program's windows are tested under the program's own application object, as main() makes
// it. (This main() takes the place of the test support's.)
int main(int argc, char** argv)
{
    return runTests<Application>(argc, argv);
}

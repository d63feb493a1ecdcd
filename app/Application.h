#pragma once

#include <QApplication>

// The program's application object. Every command runs through ErrorBox::guarded; should an
// exception still escape a slot or an event handler, it is shown in the same error box here
// instead of ending the program, and the event loop goes on with the next event.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

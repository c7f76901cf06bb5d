#pragma once
// A message service for tests: it records every box, notice, progress window and
// dialog, answers from a script, and reports any box the script did not expect.
//
//     kit::ScriptedMessages msgs;                        // installed until it goes out of scope
//     msgs.expect("MSGSINO", "¿Borrar el registro?").answer(true);
//     msgs.expectError("Falta la madre");
//     msgs.expect("MSGSINOCANCELAR").containing("guardar").press("Cancelar");
//     msgs.expectDialog("TZtFrmDlgGetFecha").fill("oValor", "05/02/24").click("oAceptar");
//     msgs.expectProgress("PROCESANDO").cancelAt(3);     // lCancelar turns true at the 3rd step
//     ... run the screen ...
//     EXPECT_EQ(msgs.texts("ERROR"), QStringList{"Fecha incorrecta"});
//
// Boxes and dialogs must come in the order they were expected. Notices and progress
// windows are only recorded unless the script expects them; an expected one is matched
// whenever it comes. Every box that does not match the next expectation is a failure
// and gets its safe answer (its cancel button, else its last button); expectations still
// pending when the script ends are failures too.
//
// Failures go to a handler: include "kit/ScriptedMessagesGTest.h" in a GoogleTest
// program to turn them into test failures at the line of the expectation. Without a
// handler a failure is printed and the program aborts, so a fault is never silent.

#include "kit/MessageService.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

namespace kit {

class ScriptedMessages : public MessageService {
public:
    enum class Kind { Box, Pairs, Notice, Progress, Dialog };

    struct Record {
        Kind kind = Kind::Box;
        QString function;    // "ERROR", "MSGSINO", "AVISO", "PROCESANDO", or a dialog's class name
        QString text;        // lines joined by '\n'
        QString title;
        QStringList buttons; // captions as shown, with their '&'
        int answer = 0;      // what the box or dialog returned
        QStringList updates; // texts a notice or progress window was given later
        int steps = 0;       // progress steps taken
        bool closed = false; // the notice or progress window was closed by its caller
    };

    class Expectation {
    public:
        // Answers a box with its first button (true) or its second (false; the only one in a
        // one-button box). Without an answer a box is answered with its default button.
        Expectation& answer(bool yes);
        // Answers with a modal result as it is (1, 2, 7, a MSGDEFNUM position...).
        Expectation& answer(int modalResult);
        // Answers with the button of that caption ('&' and case ignored); a box without it fails.
        Expectation& press(const QString& caption);
        // Matches any text that contains the expected one (or the fragment given here).
        Expectation& containing();
        Expectation& containing(const QString& fragment);
        Expectation& withTitle(const QString& title);
        // Boxes: runs code as the box is answered, before its caller sees the answer; what the
        // user did meanwhile (freed room on the drive before pressing "Reintentar", say).
        Expectation& onAnswer(std::function<void()> action);

        // Dialogs: actions run in order on the dialog, shown non-modally.
        // Sets a child control found by object name: line edits, combo boxes, check boxes
        // ("1"/"0"), spin boxes.
        Expectation& fill(const QString& objectName, const QString& value);
        // Clicks a child button found by object name; the dialog's own handlers run.
        Expectation& click(const QString& objectName);
        // Runs any code on the dialog; return its modal result, or 0 to go on.
        Expectation& handle(std::function<int(QDialog&)> action);

        // Progress windows: lCancelar becomes true once this many steps were taken (0: at once).
        Expectation& cancelAt(int step);

    private:
        friend class ScriptedMessages;
        Kind kind = Kind::Box;
        QString function;
        QString text;
        bool anyText = false;
        bool substring = false;
        QString title;
        bool checkTitle = false;
        enum class Answer { Default, Yes, No, Result, Caption } answerMode = Answer::Default;
        int result = 0;
        QString caption;
        std::vector<std::function<int(QDialog&)>> actions;
        std::function<void()> answerAction;
        int cancelStep = -1;
        bool met = false;
        std::source_location where;
    };

    using FailureHandler = std::function<void(const std::string& message, const char* file, int line)>;
    // The handler of every script made after this call (the GoogleTest header sets it).
    static void setDefaultFailureHandler(FailureHandler handler);

    // Installs itself as the message service; the previous one comes back on destruction.
    explicit ScriptedMessages(std::source_location where = std::source_location::current());
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void setFailureHandler(FailureHandler handler) { onFailure_ = std::move(handler); }

    // A box of that function with that text (any text when empty).
    Expectation& expect(const QString& function, const QString& text = QString(),
                        std::source_location where = std::source_location::current());
    Expectation& expectError(const QString& text, std::source_location where = std::source_location::current());
    Expectation& expectDialog(const QString& className, std::source_location where = std::source_location::current());
    Expectation& expectNotice(const QString& text = QString(),
                              std::source_location where = std::source_location::current());
    Expectation& expectProgress(const QString& function, const QString& text = QString(),
                                std::source_location where = std::source_location::current());

    // Reports the expectations still pending now and forgets them.
    void verify();
    bool allMet() const;

    const std::vector<Record>& records() const { return records_; }
    // The texts of the boxes of a function (all boxes when empty), in order.
    QStringList texts(const QString& function = QString()) const;
    int count(const QString& function) const;
    // The last record of that function (any when empty); nullptr when none.
    const Record* last(const QString& function = QString()) const;
    void clearRecords() { records_.clear(); }

    // MessageService
    int showBox(const BoxSpec& spec) override;
    void showPairs(const PairListSpec& spec) override;
    std::unique_ptr<Notice> openNotice(const QString& function, const QString& text, const QString& title) override;
    std::unique_ptr<Progress> openProgress(const ProgressSpec& spec) override;
    int execDialog(QDialog& dialog, const QString& name) override;

private:
    friend class ScriptedNotice;
    friend class ScriptedProgress;
    Expectation& add(Kind kind, const QString& function, const QString& text, std::source_location where);
    bool matches(const Expectation& e, Kind kind, const QString& function, const QString& text,
                 const QString& title) const;
    // The next pending box or dialog expectation, in order.
    Expectation* nextOrdered();
    // Any pending notice or progress expectation that matches.
    Expectation* findUnordered(Kind kind, const QString& function, const QString& text, const QString& title);
    void fail(const QString& message, const std::source_location* where = nullptr);

    std::deque<Expectation> expectations_;
    std::vector<Record> records_;
    FailureHandler onFailure_;
    MessageService* previous_ = nullptr;
    std::source_location where_;
};

// Readable description of a record or an expectation for failure messages.
std::string describe(const ScriptedMessages::Record& r);

} // namespace kit

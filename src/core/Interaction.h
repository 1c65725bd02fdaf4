#pragma once
// Every message box, question, input box and pick dialog of the system goes
// through this interface: Qt dialogs in the program, a scripted answerer in
// the tests (which records every text shown).
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tavrin {

enum class MsgIcon { None, Information, Warning, Error, Question };

// Caption of most message boxes.
inline const QString kCaptionSistema = QStringLiteral("TAVRIN");
inline const QString kCaptionAtencao = QStringLiteral("Atenção");

class Interaction {
public:
    virtual ~Interaction() = default;

    virtual void message(const QString& caption, const QString& text, MsgIcon icon) = 0;
    // Yes/No question; true on Yes.
    virtual bool question(const QString& caption, const QString& text) = 0;
    // Yes/No question whose default button (Enter) is No: asked where a
    // hurried Yes would start work the operator did not mean.
    virtual bool questionDefaultNo(const QString& caption, const QString& text) { return question(caption, text); }
    // Yes/No question under the warning icon: asked before work that deletes
    // or replaces rows already there (the imports of the previous exercise).
    virtual bool questionWarning(const QString& caption, const QString& text) { return question(caption, text); }
    // Input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial) = 0;
    // Masked input (passwords); nullopt when cancelled.
    virtual std::optional<QString> password(const QString& caption, const QString& prompt) = 0;
    // One of `items`; nullopt when cancelled.
    virtual std::optional<int> pick(const QString& caption, const QString& prompt, const QStringList& items,
                                    int current) = 0;
    virtual std::optional<QString> chooseFolder(const QString& caption, const QString& start) = 0;
    virtual std::optional<QString> chooseOpenFile(const QString& caption, const QString& start,
                                                  const QString& filter) = 0;
    virtual std::optional<QString> chooseSaveFile(const QString& caption, const QString& start,
                                                  const QString& filter) = 0;

    // Conveniences over the primitives above.
    void showMessage(const QString& text) { message(kCaptionSistema, text, MsgIcon::None); }
    void info(const QString& text, const QString& caption = kCaptionSistema)
    {
        message(caption, text, MsgIcon::Information);
    }
    void warning(const QString& text, const QString& caption = kCaptionAtencao)
    {
        message(caption, text, MsgIcon::Warning);
    }
    void error(const QString& text, const QString& caption = kCaptionSistema)
    {
        message(caption, text, MsgIcon::Error);
    }
    // The classic input box: a cancelled box answers its initial text.
    QString inputBox(const QString& caption, const QString& prompt, const QString& initial);
    // Asks again until `valid` accepts the answer; a cancelled box answers
    // the text it showed, so it comes back unless that text is valid.
    QString inputUntil(const QString& caption, const QString& prompt, const QString& initial,
                       const std::function<bool(const QString&)>& valid);
    // The S/N confirmation of heavy operations: repeats until "S" or "N"
    // (any case) is typed, each time showing `initial` again; true on "S".
    // A cancelled box answers "N".
    bool confirmSN(const QString& caption, const QString& prompt, const QString& initial = QStringLiteral("N"));
};

// A text of the system with its line breaks as the dialogs show them: the
// messages break lines with "\r" (CR), which a Qt label shows as a space.
QString withLineBreaks(const QString& text);

// The process-wide interaction. The program installs the Qt one at start;
// tests install a scripted one.
Interaction& ui();
void setInteraction(Interaction* interaction);

} // namespace tavrin

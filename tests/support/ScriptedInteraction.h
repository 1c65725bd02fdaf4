#pragma once
// Test answerer: replays scripted answers in order and records every
// message, question and prompt shown, so tests assert exact texts.
#include "core/Interaction.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <mutex>
#include <variant>
#include <vector>

namespace tavrin::test {

struct Shown {
    enum Kind { Message, Question, Input, Password, Pick, Folder, OpenFile, SaveFile } kind;
    QString caption;
    QString text; // message text, question text or prompt
    MsgIcon icon = MsgIcon::None;
    bool defaultNo = false; // a question whose default button is No
    QString start;          // where a folder choice starts; the text an input box shows
};

struct Cancel {};

class ScriptedInteraction : public Interaction {
public:
    using Answer = std::variant<bool, QString, int, Cancel>;

    ScriptedInteraction(); // installs itself as the process-wide interaction
    ~ScriptedInteraction() override;

    // Queue answers for questions (bool), inputs and file/folder choices
    // (QString), picks (int) or a cancel for any of them.
    ScriptedInteraction& yes()
    {
        answers_.push_back(true);
        return *this;
    }
    ScriptedInteraction& no()
    {
        answers_.push_back(false);
        return *this;
    }
    ScriptedInteraction& type(const QString& t)
    {
        answers_.push_back(t);
        return *this;
    }
    ScriptedInteraction& choose(int index)
    {
        answers_.push_back(index);
        return *this;
    }
    ScriptedInteraction& cancel()
    {
        answers_.push_back(Cancel{});
        return *this;
    }

    const std::vector<Shown>& shown() const { return shown_; }
    // Texts of the message boxes only, in order.
    QStringList messages() const;
    QStringList questions() const;
    QStringList prompts() const;
    std::size_t pending() const { return answers_.size(); }
    void clear()
    {
        shown_.clear();
        answers_.clear();
    }

    void message(const QString& caption, const QString& text, MsgIcon icon) override;
    bool question(const QString& caption, const QString& text) override;
    bool questionDefaultNo(const QString& caption, const QString& text) override;
    bool questionWarning(const QString& caption, const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& initial) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    std::optional<int> pick(const QString& caption, const QString& prompt, const QStringList& items,
                            int current) override;
    std::optional<QString> chooseFolder(const QString& caption, const QString& start) override;
    std::optional<QString> chooseOpenFile(const QString& caption, const QString& start, const QString& filter) override;
    std::optional<QString> chooseSaveFile(const QString& caption, const QString& start, const QString& filter) override;

private:
    Answer next(const Shown& asked);
    bool simOuNao(const Shown& pergunta);
    std::optional<QString> nextText(Shown::Kind kind, const QString& caption, const QString& prompt);

    // Tests where two workstations save at once ask from two threads.
    std::mutex mutex_;
    std::deque<Answer> answers_;
    std::vector<Shown> shown_;
    Interaction* previous_ = nullptr;
};

} // namespace tavrin::test

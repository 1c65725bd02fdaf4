#include "ScriptedInteraction.h"

#include <stdexcept>

namespace tavrin::test {

namespace {
Interaction* current()
{
    try {
        return &ui();
    } catch (const std::logic_error&) {
        return nullptr;
    }
}
} // namespace

ScriptedInteraction::ScriptedInteraction() : previous_(current())
{
    setInteraction(this);
}
ScriptedInteraction::~ScriptedInteraction()
{
    setInteraction(previous_);
}

QStringList ScriptedInteraction::messages() const
{
    QStringList out;
    for (const auto& s : shown_)
        if (s.kind == Shown::Message)
            out << s.text;
    return out;
}

QStringList ScriptedInteraction::questions() const
{
    QStringList out;
    for (const auto& s : shown_)
        if (s.kind == Shown::Question)
            out << s.text;
    return out;
}

QStringList ScriptedInteraction::prompts() const
{
    QStringList out;
    for (const auto& s : shown_)
        if (s.kind == Shown::Input || s.kind == Shown::Password)
            out << s.text;
    return out;
}

ScriptedInteraction::Answer ScriptedInteraction::next(const Shown& asked)
{
    const std::lock_guard<std::mutex> guarda(mutex_);
    shown_.push_back(asked);
    if (answers_.empty())
        throw std::runtime_error("scripted interaction: no answer left for \"" + asked.text.toStdString() + "\"");
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedInteraction::message(const QString& caption, const QString& text, MsgIcon icon)
{
    const std::lock_guard<std::mutex> guarda(mutex_);
    shown_.push_back({Shown::Message, caption, text, icon});
}

bool ScriptedInteraction::question(const QString& caption, const QString& text)
{
    return simOuNao({Shown::Question, caption, text, MsgIcon::Question});
}

bool ScriptedInteraction::questionDefaultNo(const QString& caption, const QString& text)
{
    return simOuNao({Shown::Question, caption, text, MsgIcon::Question, true});
}

bool ScriptedInteraction::questionWarning(const QString& caption, const QString& text)
{
    return simOuNao({Shown::Question, caption, text, MsgIcon::Warning});
}

bool ScriptedInteraction::simOuNao(const Shown& pergunta)
{
    const Answer a = next(pergunta);
    if (const bool* b = std::get_if<bool>(&a))
        return *b;
    if (std::holds_alternative<Cancel>(a))
        return false;
    throw std::runtime_error("scripted interaction: question answered with a non-Boolean");
}

std::optional<QString> ScriptedInteraction::nextText(Shown::Kind kind, const QString& caption, const QString& prompt)
{
    const Answer a = next({kind, caption, prompt, MsgIcon::None});
    if (const QString* s = std::get_if<QString>(&a))
        return *s;
    if (std::holds_alternative<Cancel>(a))
        return std::nullopt;
    throw std::runtime_error("scripted interaction: text asked, other answer queued for \"" + prompt.toStdString() +
                             "\"");
}

std::optional<QString> ScriptedInteraction::input(const QString& caption, const QString& prompt, const QString& initial)
{
    Shown s{Shown::Input, caption, prompt, MsgIcon::None};
    s.start = initial;
    const Answer a = next(s);
    if (const QString* t = std::get_if<QString>(&a))
        return *t;
    if (std::holds_alternative<Cancel>(a))
        return std::nullopt;
    throw std::runtime_error("scripted interaction: text asked, other answer queued for \"" + prompt.toStdString() +
                             "\"");
}

std::optional<QString> ScriptedInteraction::password(const QString& caption, const QString& prompt)
{
    return nextText(Shown::Password, caption, prompt);
}

std::optional<int> ScriptedInteraction::pick(const QString& caption, const QString& prompt, const QStringList&, int)
{
    const Answer a = next({Shown::Pick, caption, prompt, MsgIcon::None});
    if (const int* i = std::get_if<int>(&a))
        return *i;
    if (std::holds_alternative<Cancel>(a))
        return std::nullopt;
    throw std::runtime_error("scripted interaction: pick answered with a non-index");
}

std::optional<QString> ScriptedInteraction::chooseFolder(const QString& caption, const QString& start)
{
    Shown s{Shown::Folder, caption, caption, MsgIcon::None};
    s.start = start;
    const Answer a = next(s);
    if (const QString* t = std::get_if<QString>(&a))
        return *t;
    if (std::holds_alternative<Cancel>(a))
        return std::nullopt;
    throw std::runtime_error("scripted interaction: folder asked, other answer queued for \"" + caption.toStdString() +
                             "\"");
}

std::optional<QString> ScriptedInteraction::chooseOpenFile(const QString& caption, const QString&, const QString&)
{
    return nextText(Shown::OpenFile, caption, caption);
}

std::optional<QString> ScriptedInteraction::chooseSaveFile(const QString& caption, const QString&, const QString&)
{
    return nextText(Shown::SaveFile, caption, caption);
}

} // namespace tavrin::test

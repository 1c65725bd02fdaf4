#include "core/Interaction.h"

#include <stdexcept>

namespace tavrin {

namespace {
Interaction* g_interaction = nullptr;
}

Interaction& ui()
{
    if (!g_interaction)
        throw std::logic_error("no interaction installed");
    return *g_interaction;
}

void setInteraction(Interaction* interaction)
{
    g_interaction = interaction;
}

QString withLineBreaks(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString Interaction::inputBox(const QString& caption, const QString& prompt, const QString& initial)
{
    return input(caption, prompt, initial).value_or(initial);
}

QString Interaction::inputUntil(const QString& caption, const QString& prompt, const QString& initial,
                                const std::function<bool(const QString&)>& valid)
{
    QString answer = initial;
    do {
        answer = inputBox(caption, prompt, answer);
    } while (!valid(answer));
    return answer;
}

bool Interaction::confirmSN(const QString& caption, const QString& prompt, const QString& initial)
{
    // Each time the box shows `initial` again, never the answer refused;
    // a cancelled box leaves "N", whatever the box showed.
    for (;;) {
        const std::optional<QString> a = input(caption, prompt, initial);
        if (!a)
            return false;
        const QString t = a->trimmed().toUpper();
        if (t == u"S")
            return true;
        if (t == u"N")
            return false;
    }
}

} // namespace tavrin

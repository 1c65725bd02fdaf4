/*
 * Shows modal Qt dialogs over parent_ and blocks the caller until the user answers. The three
 * yes/no questions share perguntar and differ in default button and icon. The other choices turn a
 * cancelled dialog into nullopt, which keeps it apart from an accepted empty text. Texts and
 * prompts pass through withLineBreaks; captions go in as given.
 */
#include "core/forms/QtInteraction.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace tavrin {

void QtInteraction::message(const QString& caption, const QString& text, MsgIcon icon)
{
    QMessageBox::Icon i = QMessageBox::NoIcon;
    switch (icon) {
    case MsgIcon::Information:
        i = QMessageBox::Information;
        break;
    case MsgIcon::Warning:
        i = QMessageBox::Warning;
        break;
    case MsgIcon::Error:
        i = QMessageBox::Critical;
        break;
    case MsgIcon::Question:
        i = QMessageBox::Question;
        break;
    case MsgIcon::None:
        break;
    }
    QMessageBox box(i, caption, withLineBreaks(text), QMessageBox::Ok, parent_);
    box.exec();
}

namespace {

// The answer is found by comparing the clicked button with sim, so closing the box or pressing
// Esc, which Qt maps to the lone NoRole button, counts as No even when Yes is the default.
bool perguntar(QWidget* parent, const QString& caption, const QString& text, bool padraoSim,
               QMessageBox::Icon icone = QMessageBox::Question)
{
    QMessageBox box(icone, caption, withLineBreaks(text), QMessageBox::NoButton, parent);
    QPushButton* sim = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
    QPushButton* nao = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
    box.setDefaultButton(padraoSim ? sim : nao);
    box.exec();
    return box.clickedButton() == sim;
}

} // namespace

bool QtInteraction::question(const QString& caption, const QString& text)
{
    return perguntar(parent_, caption, text, true);
}

bool QtInteraction::questionDefaultNo(const QString& caption, const QString& text)
{
    return perguntar(parent_, caption, text, false);
}

bool QtInteraction::questionWarning(const QString& caption, const QString& text)
{
    return perguntar(parent_, caption, text, true, QMessageBox::Warning);
}

// OK on an empty field returns an empty string and Cancel returns nullopt, so callers must test
// the optional before they look at the text.
std::optional<QString> QtInteraction::input(const QString& caption, const QString& prompt, const QString& initial)
{
    bool ok = false;
    const QString t = QInputDialog::getText(parent_, caption, withLineBreaks(prompt), QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return t;
}

std::optional<QString> QtInteraction::password(const QString& caption, const QString& prompt)
{
    bool ok = false;
    const QString t =
        QInputDialog::getText(parent_, caption, withLineBreaks(prompt), QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return t;
}

std::optional<int> QtInteraction::pick(const QString& caption, const QString& prompt, const QStringList& items,
                                       int current)
{
    bool ok = false;
    const QString t = QInputDialog::getItem(parent_, caption, withLineBreaks(prompt), items, current, false, &ok);
    if (!ok)
        return std::nullopt;
    // getItem gives the chosen text, not its position, so the index is looked up again: with "A",
    // "B", "A" the last choice yields 0. Entries need distinct texts.
    const int idx = static_cast<int>(items.indexOf(t));
    // An empty list accepted with OK gives an empty text that is not found.
    if (idx < 0)
        return std::nullopt;
    return idx;
}

std::optional<QString> QtInteraction::chooseFolder(const QString& caption, const QString& start)
{
    const QString d = QFileDialog::getExistingDirectory(parent_, caption, start);
    if (d.isEmpty())
        return std::nullopt;
    return d;
}

std::optional<QString> QtInteraction::chooseOpenFile(const QString& caption, const QString& start,
                                                     const QString& filter)
{
    const QString f = QFileDialog::getOpenFileName(parent_, caption, start, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

std::optional<QString> QtInteraction::chooseSaveFile(const QString& caption, const QString& start,
                                                     const QString& filter)
{
    // Qt asks for confirmation before an existing file is chosen, and the dialog itself creates
    // nothing.
    const QString f = QFileDialog::getSaveFileName(parent_, caption, start, filter);
    if (f.isEmpty())
        return std::nullopt;
    return f;
}

} // namespace tavrin

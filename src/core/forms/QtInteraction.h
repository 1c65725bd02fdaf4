/*
 * Declares the Interaction implementation that informs and asks the user through Qt dialogs. Its
 * one piece of state is the parent window, which each dialog call reads at the moment it opens its
 * window.
 */
#pragma once
#include "core/Interaction.h"

class QWidget;

namespace tavrin {

// Qt dialogs for the program's messages, questions and choices.
class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : parent_(parent) {}
    // Affects dialogs opened from now on; null gives dialogs without a parent window.
    void setParent(QWidget* parent) { parent_ = parent; }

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
    // Not owned: before this widget is destroyed, setParent must be called with another one or
    // with null.
    QWidget* parent_ = nullptr;
};

} // namespace tavrin

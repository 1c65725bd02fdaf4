#pragma once
// "S E L E Ç Ã O": the pick of the payroll grouping code a payroll
// commitment's liquidation takes. It lists the codes the caller offers,
// narrows them by code or description, can list instead the groups of
// reversed liquidations, opens the groups' registry ("Cadastrar") and
// closes only through "Selecionar"; the answer is the current row's code
// (empty when the list is empty).
#include "execution/Liquidacao.h"
#include "kit/forms/Janela.h"

#include <QHash>
#include <QStringList>

class QCheckBox;
class QLineEdit;
class QTableWidget;

namespace tavrin {

class TFrmSelecionar : public JanelaModal {
    Q_OBJECT
public:
    // `oferecidos`: the caller's list; `alteracao`: the commitment already
    // has its liquidation (the reload after the registry keeps `proposto`).
    TFrmSelecionar(QWidget* parent, db::Database& banco, const Empenho& e, const ContextoLiquidacao& c,
                   const QStringList& oferecidos, const QString& proposto, bool alteracao);

    QString escolhido() const;
    // The codes the grid shows, in order.
    QStringList mostrados() const { return mostrados_; }

    void reject() override; // Escape and Alt+F4 do not close it

private:
    void recarregar(const QStringList& codigos);
    void filtrar(const QString& texto, bool porDescricao);
    void mostrar(const QString& atual);

    db::Database& banco_;
    Empenho e_;
    ContextoLiquidacao c_;
    QStringList oferecidos_, lista_, mostrados_;
    QHash<QString, QString> descricoes_;
    QString proposto_;
    bool alteracao_;
    QCheckBox* estornados_;
    QLineEdit *porCodigo_, *porDescricao_;
    QTableWidget* grade_;
};

} // namespace tavrin

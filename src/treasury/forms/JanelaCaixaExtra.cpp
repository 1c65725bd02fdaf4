/*
 * Common ground of the two extra-budget windows. The number rd_ is all that separates receipts
 * from expenses here: it goes to the bulk reversal and to the search for the last movement.
 */
#include "treasury/forms/JanelaCaixaExtra.h"

#include "core/Contexto.h"
#include "kit/forms/EditCodigo.h"
#include "treasury/forms/TFrm_Caixa_EstornoRecDespExtra.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace tavrin {

JanelaCaixaExtra::JanelaCaixaExtra(ConfiguracaoJanelaCaixa cfg, int rd, QWidget* parent)
    : JanelaCaixa(std::move(cfg), parent), rd_(rd)
{}

bool JanelaCaixaExtra::incluirEstorno()
{
    TFrm_Caixa_EstornoRecDespExtra estorno(rd_, this);
    estorno.exibir();
    return true;
}

OperadorExtra JanelaCaixaExtra::operador() const
{
    return {ctx().CompetenciaAtual, ctx().CpfOperador, ctx().NomeOperador, QDate::currentDate()};
}

bool JanelaCaixaExtra::aoSairDaChave()
{
    if (chave_->text().isEmpty() || estado() == Estado::Lista)
        return false;
    // Text that is not a number becomes 0 here, so it is looked up as account 0 and not refused.
    const int chave = chave_->text().toInt();
    mostrarControle(codigoAtual(), chave);
    const UltimoExtra u = ultimoMovimentoExtra(banco(), chave, rd_, ctx().GrupoTrabalho);
    c_.historico->setPlainText(u.historico);
    c_.fornecedor->setText(u.fornecedor);
    return true;
}

} // namespace tavrin

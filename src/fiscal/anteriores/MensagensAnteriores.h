/*
 * Keeps the wording shared by both registries in one place, as inline constants, so the sources
 * that include it use the same object for a given text instead of a copy each.
 */
#pragma once
// The texts of the previous-year revenue and expense registries.
#include <QString>

namespace tavrin {

inline const QString kCaptionReceitasAnteriores = QStringLiteral("Cadastro das Receitas de Exercícios Anteriores");
inline const QString kCaptionDespesasAnteriores = QStringLiteral("Cadastro das Despesas de Exercícios Anteriores");

// The record tab of both registries and the note under its fields.
inline const QString kAbaManutencaoAnterior = QStringLiteral("Manutenção dos Dados");
inline const QString kNotaObrigatoriaAnterior = QStringLiteral("* Informação Obrigatória");

inline const QString kMsgInformacoesIncompletas = QStringLiteral("Informações incompletas!");
inline const QString kMsgErroGravarDados = QStringLiteral("Erro ao Gravar os Dados!");
inline const QString kMsgDigiteSeisDigitos = QStringLiteral("Digite seis digitos! (MMAAAA)");
inline const QString kMsgRegistroReferenciado =
    QStringLiteral("Este registro não pode ser excluído, pois existem outros registros relacionados a ele.");

inline const QString kMsgConfirmaGravacaoReceitaAnt = QStringLiteral("Confirma a Gravação?");
inline const QString kMsgConfirmaDelecaoReceitaAnt = QStringLiteral("Confirmar a deleção desta Receita?");
// The text names month, fonte, unit and type but not the detail, in step with
// kCondicaoMesmaReceita, which ignores the detail too.
inline const QString kMsgReceitaAntJaCadastrada = QStringLiteral(
    "Receita, com esta Competência, Fonte de Recurso, Unid. Gestora e Tipo de Lançamento, já cadastrada!");
// Also works as a signal: detalheAceito compares the refusal with this text to show a warning
// instead of an error, so it must stay different from the other refusals.
inline const QString kMsgInformeDetalheFonte = QStringLiteral("Informe o tipo de Detalhe da Fonte!");
// The numbers 410 and 420 are written here and tested in recusaDetalheFonte; a change to one needs
// the other.
inline const QString kMsgDetalheNaoPermitido410e420 =
    QStringLiteral("Este Tipo de Detalhe da Fonte não é permitido para as fontes de recursos 410 e 420.");
// The opposite case: a pension-plan detail chosen with some other fonte.
inline const QString kMsgDetalheApenas410e420 =
    QStringLiteral("Este Tipo de Detalhe da Fonte é permitido apenas para as fontes de recursos 410 e 420.");

inline const QString kMsgConfirmaGravacaoDespesaAnt = QStringLiteral("Confirma a Gravação Destes Dados?");
inline const QString kMsgDespesaNaoCadastrada = QStringLiteral("Despesa não cadastrada!");
// Followed by the órgão and the month: "... competência 02001/052020".
inline const QString kMsgDespesaAntJaCadastrada =
    QStringLiteral("Despesa já cadastrada no Sistema para esta competência ");

} // namespace tavrin

#pragma once
// Questions and notices many forms give in the same words. Kept in one place so that two
// forms' headers can be read together without two definitions of one name.
#include <QString>

namespace tavrin {

// An entry whose work group no organ holds.
inline const QString kMsgGrupoTrabalhoNaoLocalizado = QStringLiteral("Grupo de Trabalho não localizado!");
inline const QString kMsgConfirmarGravacao = QStringLiteral("Confirmar a Gravação?");
inline const QString kMsgConfirmarDelecao = QStringLiteral("Confirmar a Deleção?");
inline const QString kMsgConfirmaDelecao = QStringLiteral("Confirma a Deleção ?");
inline const QString kMsgInformacoesInvalidas = QStringLiteral("Informações Inválidas para Gravação!");
inline const QString kMsgValorDeveSerPositivo = QStringLiteral("O Valor deve ser maior que R$ 0,00");
inline const QString kMsgDataForaCompetencia = QStringLiteral("A data informada deve está na competência ativa.");

// The payment notices the budget payment and the restos-a-pagar payment give alike.
inline const QString kMsgConfirmarDelecaoPagamento =
    QStringLiteral("Confirmar a Deleção ?\rTodos os registros relacionados a este serão excluidos.");
inline const QString kMsgErroGravacaoPagamento = QStringLiteral("Erro na gravação do pagamento.");
inline const QString kMsgEstornoComRetencao = QStringLiteral("Não é permitido fazer estorno com RETENÇÃO.");
inline const QString kMsgExcluirComEstorno =
    QStringLiteral("Esse registro não pode ser excluído. Pois existe estorno referente a esta parcela.");
inline const QString kMsgParcelaJaCadastrada = QStringLiteral("Parcela já cadastrada no sistema.");
inline const QString kMsgParcelaMaiorSaldo = QStringLiteral("Valor da parcela maior que o saldo.");
inline const QString kMsgRetencoesEstornadas =
    QStringLiteral("As retenções do pagamento estornado também foram estonadas.");
inline const QString kMsgEdicaoRetencao = QStringLiteral("Não é permitido a edição de Receitas de Retenção.");

// The state names as the managing unit's register stores them; some rules
// (invoice types, account links) differ by state.
// Beside the gross and net amounts of a payment: what opens the withholding
// grid (the save opens it when the net is below the gross).
inline const QString kDicaGradeRetencoes =
    QStringLiteral("Valor Liquido menor que o Valor Bruto: ao Gravar abre a grade das Retenções (INSS, ISS, IRRF...), "
                   "onde a diferença é distribuída.");
inline const QString kEstadoParaiba = QStringLiteral("ESTADO DA PARAÍBA");
inline const QString kEstadoRioGrandeDoNorte = QStringLiteral("ESTADO DO RIO GRANDE DO NORTE");
// Which state the work unit is in, asked of its state heading
// (TituloEstado, "ESTADO DA PARAÍBA"): the heading exactly, as text.
inline bool estadoParaiba(const QString& tituloEstado)
{
    return tituloEstado == kEstadoParaiba;
}
inline bool estadoRioGrandeDoNorte(const QString& tituloEstado)
{
    return tituloEstado == kEstadoRioGrandeDoNorte;
}

// The list of kinds of fiscal document (TBTIPO_NF.UF) the liquidations of a
// state use: Paraíba has its own, every other state takes Rio Grande do
// Norte's.
inline QString ufTiposNotaFiscal(const QString& tituloEstado)
{
    return estadoParaiba(tituloEstado) ? QStringLiteral("PB") : QStringLiteral("RN");
}

} // namespace tavrin

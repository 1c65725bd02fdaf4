/*
 * Holds the texts shown by the parameter forms, the notes and the RPPS registry, plus the two
 * tests of user level that open them. The texts are inline constants, so each is one object shared
 * by the sources that include the header.
 */
#pragma once
// Messages of the fiscal-report parameter forms, the explanatory notes, the
// health restos-a-pagar execution and the RPPS accounts registry.
#include <QString>

namespace tavrin {

inline const QString kMsgConfirmaAlteracaoDados = QStringLiteral("Confirma a Alteração Destes Dados?");
inline const QString kMsgInformacoesIncorretas = QStringLiteral("Informações Incorretas!");
inline const QString kMsgParametrosAlterados = QStringLiteral("Dados alterado com Suceso!");
inline const QString kMsgDigiteAno = QStringLiteral("Digite 4 Digitos! (AAAA)");
inline const QString kMsgDigitePeriodo = QStringLiteral("Digite 6 Digitos! (MMAAAA)");
inline const QString kMsgInformeUnidadeSaude = QStringLiteral("Informe a Unidade Orçamentária da Saúde!");

// Shown both for an empty note and for a database error, so the text must fit the two cases.
inline const QString kMsgErroGravacaoNota = QStringLiteral("Erro na gravação da Nota Explicativa!");

inline const QString kMsgSubstituirInformacoesRP =
    QStringLiteral("Todas as informações serão subistituídas. Você está certo disto?");
inline const QString kMsgIniciarImportacaoRP = QStringLiteral("Iniciar a importação?");
inline const QString kMsgAtualizarPagosCancelados =
    QStringLiteral("Os valores pagos e cacelados do Restos a Pagar (2018 em diante) serão atualizados!");
inline const QString kMsgIniciarAtualizacaoRP = QStringLiteral("Iniciar a atualização?");
// Ends the refresh of paid and cancelled amounts as well as the import, because both finish
// through the same helper.
inline const QString kMsgImportacaoRPConcluida = QStringLiteral("Importação concluída.");

inline const QString kMsgConfirmaGravacaoContaRPPS = QStringLiteral("Confirmar a Gravação desta Conta Cóntábil RPPS?");
inline const QString kMsgConfirmaExclusaoContaRPPS = QStringLiteral("Confirma a exclusão desta Conta Contábil RPPS ?");
// Serves as the registry's refusal text and as the message of the error thrown by the delete
// check.
inline const QString kMsgContaRPPSReferenciada =
    QStringLiteral("Não foi possível excluir esta Conta, pois existe referência para ela.");

// The fiscal-report forms open for levels 1 and 2, the RPPS accounts for level 1 only.
inline bool nivelParametrosFiscais(int nivel)
{
    // Exact matches, not a threshold: levels 0 and 3 are both refused.
    return nivel == 1 || nivel == 2;
}
inline bool nivelContasRPPS(int nivel)
{
    return nivel == 1;
}

} // namespace tavrin

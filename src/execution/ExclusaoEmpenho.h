#pragma once
// What the commitment form's list does besides editing: deleting a
// commitment (a payroll commitment goes together with its payments,
// liquidations, reversals and annulments, all in one transaction), the
// numbers left free in the work group's block, and the number asked for a
// reprint of another competência.
#include <QString>
#include <QStringList>
#include <optional>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kMsgEmpenhoEnviadoTCE =
    QStringLiteral("Esse registro não pode ser excluído, pois já foi encaminhado para o TCE.");
inline const QString kMsgConfirmaDelecaoEmpenho = QStringLiteral("Confirma a Deleção deste EMPENHO ?");
inline const QString kMsgEmpenhoComReferencia =
    QStringLiteral("Este EMPENHO não pode ser EXCLUIDO, pois foi encontrado referência (Anulação de Empenho, "
                   "Liquidação ou Pagamento) para ele no Sistema.");
inline const QString kPromptNumeroEmpenho = QStringLiteral("Informe o número do EMPENHO: ");
inline const QString kTituloNumeracaoEmBranco =
    QStringLiteral("Empenhos não Utizados    |    Data do Empenho Anterior");

struct ContextoExclusaoEmpenho {
    QString competencia;  // MMAAAA
    QString dataSessao;   // dd/mm/aaaa
    QString dataEnvioTCE; // dd/mm/aaaa; empty lets the freeze pass
    static ContextoExclusaoEmpenho atual();
};

// Elements whose dependent rows go with the commitment: 01, 03, 04, 05,
// 11, 16, 34, and 08 with a sub-element other than 099 (13 is not one).
bool exclusaoLevaDependentes(const QString& ndesp, const QString& subelemento);

// "&Excluir" on the list row: the freeze, the day of registration, the
// question, then the delete in one transaction. Any failure leaves every
// row as it was. Answers whether the commitment went.
bool excluirEmpenho(db::Database& banco, int nemp, const ContextoExclusaoEmpenho& c);

// "Numeração em Branco": one line per number missing between the lowest
// and the highest number the block has in the competência, with the date
// of the first commitment above it.
QStringList numeracaoEmBranco(db::Database& banco, int grupo, const QString& competencia);

// "Comp. Anterior": asks until the answer is a whole number above 0;
// nullopt when the question is cancelled.
std::optional<int> pedirNumeroEmpenho();

} // namespace tavrin

#pragma once
// Commitments by service type: the service types (searched by code or by
// the beginning of the description), the commitments of one type dated in
// an interval with all their annulments, their budget payments and the
// totals committed, paid and still to pay; and the rows of the statement
// print, where only the annulments dated in the interval count.
#include "core/Currency.h"
#include "report/Report.h"
#include "report/RowSource.h"

#include <QDate>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

struct TipoServico {
    int CODIGO = 0;
    QString DESCRICAO;
};

// Every type by code; with `inicioDescricao` (typed text, bound, wildcards
// escaped) only those whose description begins with it, by description.
std::vector<TipoServico> tiposServico(db::Database& banco, const std::optional<QString>& inicioDescricao = {});

extern const QString kMsgCodigoNaoLocalizadoTipo;

struct EmpenhoTipoServico {
    int NEMP = 0;
    QDate DATA;
    QString ORGAO, ACAO, NDESP, FONTE, HISTORICO, COMP_HISTORICO;
    Currency VALOR, VL_ESTORNO; // VL_ESTORNO: all its annulments
};

struct PagamentoTipoServico {
    int CODIGO = 0, CODCONTA = 0, CHAVE = 0, NEMP = 0, PARCELA = 0, TPLANCAMENTO = 1;
    QString TPPAGO, CHEQUE;
    QDate DATAMOV;
    Currency VL_EMP, VALOR;
};

struct ConsultaTipoServico {
    std::vector<EmpenhoTipoServico> empenhos;
    std::vector<PagamentoTipoServico> pagamentos;
    Currency totalEmpenhado, totalPago, valorAPagar;
};

// "Selecionar": commitments of the type dated from `inicio` to `fim`.
ConsultaTipoServico consultarTipoServico(db::Database& banco, int tipo, const QDate& inicio, const QDate& fim);

// The print rows, by supplier name and commitment: one per budget payment
// (or one for a commitment without payment), with VL_ESTORNO_PERIODO, the
// commitment's annulments dated in the interval. Commitments whose
// supplier is missing from tbFornec are left out.
std::shared_ptr<report::MemoryRowSource> consultaExtratoTipoServico(db::Database& banco, int tipo, const QDate& inicio,
                                                                    const QDate& fim);

QString tituloExtratoTipoServico(const QString& descricao);
// "&Extrato por Tipo de Serviço": the statement, or the empty-report page
// when the interval has no commitment of the type.
void imprimirExtratoTipoServico(db::Database& banco, const TipoServico& tipo, const QDate& inicio, const QDate& fim,
                                const std::function<void(const report::Preparer&)>& emitir);
QString subtituloExtratoTipoServico(const QDate& inicio, const QDate& fim);

} // namespace tavrin

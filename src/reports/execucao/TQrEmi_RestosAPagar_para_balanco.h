#pragma once
// "RESTOS A PAGAR PARA ABERTURA DO BALANÇO": the carried-over commitments of
// the managing units chosen, by year of inscription and by the PCASP
// liability account that opens them (processed and non-processed), and
// below them what the commitments of the exercise would add when carried
// over: per account the liquidated amount not yet paid, and for suppliers
// also the committed amount not yet liquidated.
//
// One table of the twelve accounts (account, expense-nature condition,
// caption of the note) drives the union of the list and the lines of the
// exercise section.
#include "report/PageFrame.h"
#include "reports/FiltroExecucao.h"

#include <memory>
#include <vector>

namespace tavrin {

inline const QString kMsgAberturaRPAutomatizada = QStringLiteral(
    "Para os exercícios de 2021 e posteriores o Sistema está fazendo a abertura dos RP Processados de forma "
    "automatizada. Não utilize este relátorio para a abertura patrimonial, pois ocorrerá duplicidade de valores. ");

struct ContaAberturaRP {
    QString conta;    // "2.1.1.1.1.01.01"
    QString condicao; // on the columns of a commitment (ndesp, subelemento_STN, dividaconsolidada)
    QString legenda;  // of the note; empty: the account has no note line
    // The nine digits of the account, as the chart of accounts keeps it.
    QString codigo() const;
};
// The twelve accounts, in the order the report prints them.
const std::vector<ContaAberturaRP>& contasAberturaRP();

// ANO, VL_RP, VL_P, VL_NP, CONTAPCASP: per year of inscription and account,
// year descending, then non-processed amount and total.
std::shared_ptr<report::MemoryRowSource> consultaRestosParaAbertura(db::Database& banco, const QStringList& ugs);
ConsultaRelatorio sqlConsultaRestosParaAbertura(const QStringList& ugs);

// The exercise section: per account, the commitments of the exercise of the
// managing units' órgãos (whole year), net of annulments, reversals of
// liquidations and of payments.
struct ExercicioContaRP {
    QString conta;
    Currency empenhado, liquidado, pago;
};
std::vector<ExercicioContaRP> exercicioParaAbertura(db::Database& banco, const QStringList& ugs);
ConsultaRelatorio sqlExercicioParaAbertura(const QStringList& ugs);

// The thirteen lines of the section: twelve "S" lines (liquidated - paid of
// each account) and one "N" line without account (committed - liquidated of
// the two supplier accounts).
struct LinhaExercicioRP {
    QString processado; // "S" or "N"
    QString conta;      // empty on the "N" line
    Currency valor;
};
std::vector<LinhaExercicioRP> linhasExercicioRP(const std::vector<ExercicioContaRP>& contas);
// "Total  R$" of the section: what the commitments of the exercise leave to
// pay over all twelve accounts (committed less paid). It is more than the
// lines above it when an account other than the two supplier ones has
// commitments not yet liquidated: those are carried over too, though no line
// shows them.
Currency totalExercicioRP(const std::vector<ExercicioContaRP>& contas);

class TQrEmi_RestosAPagar_para_balanco : public report::FramedReport {
public:
    // `ano`: the exercise year printed on the lines of the exercise section;
    // `total`: its "Total  R$" (totalExercicioRP).
    TQrEmi_RestosAPagar_para_balanco(const QString& ano, std::vector<LinhaExercicioRP> exercicio, Currency total);

    // "Total RP  R$" (processed, non-processed) and "Total  R$" of the exercise, as printed.
    Currency totalProcessado() const { return impressoP_; }
    Currency totalNaoProcessado() const { return impressoNP_; }
    Currency totalExercicio() const { return totalExercicio_; }

private:
    struct Col {
        static constexpr double ano = 0, conta = 20, processado = 90, naoProcessado = 140, largura = 40;
    };
    void montarCabecalhoColunas();
    void montarGrupoAno();
    void montarDetalhe();
    void montarResumo(const QString& ano);
    void reportStart() override;

    std::vector<LinhaExercicioRP> exercicio_;
    Currency totalExercicio_;
    Currency anoP_, anoNP_, totalP_, totalNP_, impressoP_, impressoNP_;
};

} // namespace tavrin

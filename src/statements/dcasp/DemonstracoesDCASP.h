#pragma once
// The DCASP statements of the exercise, computed from the journal into the
// report work table TBREL_CONTABIL, one relatorio per statement:
//   1 Balanço Orçamentário, 2 Balanço Financeiro, 3 Balanço Patrimonial,
//   4 Demonstração das Variações Patrimoniais, 5 Demonstração dos Fluxos de
//   Caixa.
// The prints and the audit court's annual file read these rows by key and
// position, so a statement is all or nothing: its rows are replaced in one
// transaction (a reader sees the previous complete statement or the new
// one), and a statement that fails is left without rows and named in the
// answer; the others still run. The rows are shared by all operators: the
// last run's OPERADOR stands on all of them.
//
// Only one refresh may run per year database: the caller holds the journal
// lock (TravaPlanoContas) and hands it in as proof.
//
//   TravaPlanoContas trava(banco);
//   if (trava.obtida()) {
//       ParametrosDemonstracoes p{competencia, " '201001' , '201003' ", ctx().CpfOperador};
//       const QString falhas = GerarDemonstracoesDCASP(banco, trava, p).falhas;
//   }
#include "core/Competencia.h"
#include "core/Currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}
class TravaPlanoContas;

inline constexpr int kRelatorioBalancoOrcamentario = 1;
inline constexpr int kRelatorioBalancoFinanceiro = 2;
inline constexpr int kRelatorioBalancoPatrimonial = 3;
inline constexpr int kRelatorioVariacoesPatrimoniais = 4;
inline constexpr int kRelatorioFluxosCaixa = 5;

// The texts a failed statement is reported by ("Orçamentpario" as the
// system has always spelled it).
inline const QString kErroBalancoOrcamentario = QStringLiteral("Erro no Balanço Orçamentpario");
inline const QString kErroBalancoFinanceiro = QStringLiteral("Erro no Balanço Financeiro");
inline const QString kErroBalancoPatrimonial = QStringLiteral("Erro no Balanço Patrimonial");
inline const QString kErroVariacoesPatrimoniais = QStringLiteral("Erro no Demonstrativo das Variações Patrimoniais");
inline const QString kErroFluxosCaixa = QStringLiteral("Erro no Demonstrativo de Fluxo de Caixa");

// One row of a statement: the line key, its caption and six amounts (an
// amount not set stays null and prints blank).
struct LinhaDemonstracao {
    LinhaDemonstracao() = default;
    LinhaDemonstracao(QString tipo, QString referencia1, QString desc1,
                      const std::array<std::optional<Currency>, 6>& valores = {})
        : tipo(std::move(tipo)), referencia1(std::move(referencia1)), desc1(std::move(desc1)), valores(valores)
    {}

    QString tipo;        // the quadro, "01", "02"...
    QString referencia1; // the key the readers look the line up by
    QString desc1;
    std::array<std::optional<Currency>, 6> valores{};
    // The right-hand caption (Balanço Financeiro) and the account's
    // situation; empty ones stay null.
    QString desc2;
    QString sit;
    // The second key, only where a statement keys a line twice (null
    // otherwise).
    std::optional<QString> referencia2;
    // A blank line of a quadro whose readers select the lines keyed by the
    // empty text keeps its REFERENCIA1 null.
    bool semReferencia1 = false;
};

// Points of a statement's run a test can stop at (and throw from).
enum class EtapaDemonstracao {
    Linhas,   // a group of lines was built (the name in `grupo`)
    Gravando, // the old rows are deleted and half of the new inserted, not committed
};
using GanchoDemonstracao = std::function<void(int relatorio, EtapaDemonstracao, const QString& grupo)>;

struct ParametrosDemonstracoes {
    Competencia competencia;
    // The managing units as the unit dialog answers them, an SQL list
    // (" '201001' , '201003' "); the codes are bound one by one, the text
    // only shows in the rows' subtitle.
    QString codigosSelecionados;
    QString operador;
    // The previous exercise's database, or nullptr when it is not there.
    db::Database* anterior = nullptr;
    GanchoDemonstracao gancho; // tests only
};

// What a statement's builders read.
struct ContextoDemonstracao {
    db::Database& banco;
    db::Database* anterior;
    Competencia competencia;
    QStringList unidades;
    QString referencia3; // "UG 201001, 201003", cut to the column
    QString operador;
    const GanchoDemonstracao& gancho;
    int relatorio = 0;
    int consultas = 0; // journal reads issued, for the benchmark

    void etapa(const QString& grupo) const
    {
        if (gancho)
            gancho(relatorio, EtapaDemonstracao::Linhas, grupo);
    }
};

// A statement: its code, its failure text and the builder of its lines
// (throws on any failure). A statement without a builder yet is written
// with no rows.
struct DemonstracaoDCASP {
    int relatorio;
    QString erro;
    std::function<std::vector<LinhaDemonstracao>(ContextoDemonstracao&)> construir;
};
// The five statements in the order they run.
std::vector<DemonstracaoDCASP>& demonstracoesDCASP();

struct ResultadoDemonstracoes {
    // The failed statements' texts, each followed by "\r", in statement
    // order; empty when all succeeded.
    QString falhas;
    // Per statement run, in order: journal reads issued.
    std::vector<std::pair<int, int>> consultas;
};

// Runs the five statements. Refuses (throws) unless `trava` holds the lock.
ResultadoDemonstracoes GerarDemonstracoesDCASP(db::Database& banco, const TravaPlanoContas& trava,
                                               const ParametrosDemonstracoes& p);

// One statement: builds its lines and replaces its rows in one transaction;
// on failure deletes them and throws.
void GerarDemonstracao(db::Database& banco, const DemonstracaoDCASP& d, ContextoDemonstracao& c);

// "UG 201001, 201003" (RotuloUnidades) cut to the 100 characters of REFERENCIA3.
QString referenciaUnidades(const QString& codigosSelecionados);

} // namespace tavrin

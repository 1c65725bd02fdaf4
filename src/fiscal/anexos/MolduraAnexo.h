#pragma once
// What every RREO annex builder shares: the context it computes in (given
// explicitly, read once), its rows built in memory, and the one transaction
// that replaces the operator's rows of its report code.
//
//   ContextoAnexo c = contextoAnexoAtual(banco);        // throws ErroAnexo without TBINFOR_REORGF
//   LinhasAnexo linhas;
//   LinhaAnexo& l = linhas.adicionar(1, "1", "1", "RECEITAS CORRENTES (I)");
//   l.valor[0] = ...;
//   gravarAnexo(banco, kRelatorioAnexoIII, c.cpf, linhas);
//
// The write takes the TBINFOR_REORGF row with a lock, deletes the
// operator's rows of the code and inserts the new ones, with whatever other
// writes the run makes, in one transaction: a failure leaves the old rows,
// another operator's rows are never touched, and two runs of the same
// operator at once leave one set of rows.
#include "core/Currency.h"
#include "db/Database.h"

#include <QString>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrin {

// Report codes of the RREO annexes in tbRel_Contabil.
inline constexpr int kRelatorioAnexoIReceita = 200;
inline constexpr int kRelatorioAnexoIDespesa = 201;
inline constexpr int kRelatorioAnexoII = 202;
inline constexpr int kRelatorioAnexoIII = 203;
inline constexpr int kRelatorioAnexoIV = 204;
inline constexpr int kRelatorioAnexoVI = 205;
inline constexpr int kRelatorioAnexoVII = 206;
inline constexpr int kRelatorioAnexoVIII = 207;
inline constexpr int kRelatorioAnexoXII = 208;
inline constexpr int kRelatorioAnexoXIV = 209;

inline const QString kMsgSemParametrosRREO = QStringLiteral("Parâmetros do RREO/RGF não cadastrados para o exercício.");

// A refusal of an annex run, with the text to show.
class ErroAnexo : public std::runtime_error {
public:
    explicit ErroAnexo(const QString& mensagem) : std::runtime_error(mensagem.toStdString()), mensagem_(mensagem) {}
    const QString& mensagem() const { return mensagem_; }

private:
    QString mensagem_;
};

// The TBINFOR_REORGF row of the year, read once.
class ParametrosRREO {
public:
    ParametrosRREO() = default;
    explicit ParametrosRREO(std::map<QString, db::Value> colunas) : colunas_(std::move(colunas)) {}
    // A text column, trimmed ("" when null or missing).
    QString texto(const QString& coluna) const;
    // An amount column (0 when null).
    Currency valor(const QString& coluna) const;
    void definir(const QString& coluna, const db::Value& valor) { colunas_[coluna.toUpper()] = valor; }

private:
    std::map<QString, db::Value> colunas_;
};

// Everything a builder reads of the working context.
struct ContextoAnexo {
    QString cpf;
    QString competencia; // MMAAAA: the last month of the reported bimester
    QString ano;         // AAAA, the exercise
    QString versaoReceita;
    int grupoTrabalho = 0;
    QString unidadeGestora;
    ParametrosRREO parametros;
};

// The parameter row of the year database; throws ErroAnexo with
// kMsgSemParametrosRREO when there is none. Its period columns (ANO_ATUA to
// AN_FIM) are those of `competencia` (MMAAAA), the month the report is
// emitted for: the stored ones are whatever the last change of competência
// wrote, perhaps another month's. A malformed competência keeps the stored
// ones. The one-argument form takes the working competência.
ParametrosRREO lerParametrosRREO(db::Database& banco, const QString& competencia);
ParametrosRREO lerParametrosRREO(db::Database& banco);
// The working context's values and the parameter row.
ContextoAnexo contextoAnexoAtual(db::Database& banco);

// A row of tbRel_Contabil being built. Amounts never set stay null.
struct LinhaAnexo {
    std::optional<int> sequencia;
    QString tipo, sit, referencia1, desc1;
    std::array<std::optional<Currency>, 12> valor{};
    std::array<std::optional<Currency>, 12> total{};
    std::map<QString, db::Value> outras; // further columns (FUNCAO, SUBFUNCAO, ...)

    Currency v(int i) const { return valor[std::size_t(i)].value_or(Currency()); }
    Currency t(int i) const { return total[std::size_t(i)].value_or(Currency()); }
};

class LinhasAnexo {
public:
    LinhaAnexo& adicionar(std::optional<int> sequencia, const QString& tipo, const QString& referencia1,
                          const QString& desc1);
    // The first row whose REFERENCIA1 is the text; a miss is a fault of the
    // builder and throws.
    LinhaAnexo& achar(const QString& referencia1);
    const LinhaAnexo& achar(const QString& referencia1) const;
    const std::vector<LinhaAnexo>& linhas() const { return linhas_; }
    std::vector<LinhaAnexo>& linhas() { return linhas_; }
    int tamanho() const { return int(linhas_.size()); }

private:
    std::vector<LinhaAnexo> linhas_;
};

// Writes the rows as the operator's rows of the code, in one transaction
// with `outrasEscritas` (edits of other reports or of TBINFOR_REORGF made by
// the same run). Every insert must store its row. Throws ErroAnexo without
// a parameter row, DbError on a database failure; either way nothing is
// changed.
void gravarAnexo(db::Database& banco, int relatorio, const QString& cpf, const LinhasAnexo& linhas,
                 const std::function<void(db::Transaction&)>& outrasEscritas = {});

// The share of `parte` in `todo`, in percent with four places; 0 when
// `todo` is 0, or nothing when the annex leaves such a cell empty. The
// database keeps two places.
std::optional<Currency> percentualAnexo(Currency parte, Currency todo, bool vazioSemBase = false);

} // namespace tavrin

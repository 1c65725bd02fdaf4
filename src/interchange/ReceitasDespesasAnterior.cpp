/*
 * Rebuilds the current year's tables of previous-year revenue and expense from grouped sums read
 * in the previous year's database. The source queries are opened first; then one transaction on
 * the current database empties both tables and passes the open queries to the revenue and expense
 * writers. Each writer adds the amounts up in a map before inserting, because converting the
 * source codes for 2018 can bring several source groups under one key. One row counter runs
 * through both for the per-row callback. Revenue codes found in neither year travel back in the
 * result and end as a warning to the user.
 */
#include "interchange/ReceitasDespesasAnterior.h"

#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "shell/TdmAnoAnterior.h"

#include <array>
#include <memory>
#include <map>
#include <set>

namespace tavrin {

namespace {

// Budget revenue by code, month, source, detail, managing unit (of the work
// group of the row's bank account) and entry type.
const QString kSqlReceitas =
    QStringLiteral("select c.CODRECEITA, c.MMAA, c.TPPAGO, c.DETALHE_FT, o.UND_GESTORA, c.TIPO_LAN_REC, "
                   "sum(case when c.TPLANCAMENTO in (1, 3) then c.VALOR else 0 end) VL_RECEITA, "
                   "sum(case when c.TPLANCAMENTO = 2 then c.VALOR else 0 end) VL_ESTORNO from TBCAIXA c "
                   "join TBPCONTAS p on p.CODIGO = c.CODCONTA "
                   "join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o on o.GRUPO_CONT = p.GRUPO_CONTA "
                   "where c.RD = 1 and c.OE = 1 group by 1, 2, 3, 4, 5, 6 order by 1, 2, 3, 4, 5");

// The order is a contract with gravarDespesasAnteriores: these seven fill key positions 0 to 6,
// with FONTE at 6, where its code is converted, and the month follows at 7.
const QString kApropriacao = QStringLiteral("e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE");

// Each expense movement summed by appropriation, source and month of the
// movement: the column it changes and the sign.
struct PassoDespesa {
    int coluna; // 0 VALOR, 1 VALOR_LIQ, 2 VALOR_PG
    QString sql;
};

// Each query yields ten columns: eight of key, an amount to add and an amount to subtract. Steps
// over a single kind of movement put 0 in the other amount; the TBCAIXA step fills both, by
// TPLANCAMENTO.
std::vector<PassoDespesa> passosDespesa()
{
    const QString g = QStringLiteral(" group by 1, 2, 3, 4, 5, 6, 7, 8");
    // The movement supplies the month and its commitment the appropriation. With 1000 committed in
    // January and 200 annulled in March, VALOR becomes 1000 for January and -200 for March.
    const QString j = QStringLiteral(" join TBEMPENHO e on e.NEMP = x.EMPENHO");
    return {
        {0,
         QStringLiteral("select ") + kApropriacao + QStringLiteral(", e.MMAA, sum(e.VALOR), 0 from TBEMPENHO e") + g},
        {0, QStringLiteral("select ") + kApropriacao + QStringLiteral(", x.MMAA, 0, sum(x.VALOR) from TBESTORNOEMP x") +
                j + g},
        {1, QStringLiteral("select ") + kApropriacao + QStringLiteral(", x.MMAA, sum(x.VALOR), 0 from TBLIQUIDACAO x") +
                j + g},
        {1, QStringLiteral("select ") + kApropriacao + QStringLiteral(", x.MMAA, 0, sum(x.VALOR) from TBESTORNOLIQ x") +
                j + g},
        {2, QStringLiteral("select ") + kApropriacao +
                QStringLiteral(", x.MMAA, sum(case when x.TPLANCAMENTO = 1 then x.VL_EMP else 0 end), "
                               "sum(case when x.TPLANCAMENTO = 2 then x.VL_EMP else 0 end) from TBCAIXA x "
                               "join TBEMPENHO e on e.NEMP = x.NEMP where x.RD = 2 and x.OE = 1") +
                g},
    };
}

// The source as the current year codes it: the 2018 conversion of the old
// numeric codes when the competência is of 2018.
QString fonteDoAno(const QString& fonte, bool conversao2018)
{
    const QString f = fonte.trimmed();
    if (!conversao2018)
        return f;
    // Only the 2018 conversion needs a number. Text that is not one, an empty source included,
    // throws, and as this runs inside the import's transaction, nothing is kept.
    bool numero = false;
    const int antiga = f.toInt(&numero);
    if (!numero)
        throw db::DbError(QStringLiteral("A fonte \"%1\" não é um número.").arg(f));
    // A code without a conversion keeps its trimmed text rather than the parsed number, so leading
    // zeros survive: "007" stays "007".
    return fonteConvertida2018(antiga).value_or(f);
}

// Copies a revenue code of the previous year into the current tbReceita;
// its version, or none when neither year knows the code.
std::optional<int> copiarReceita(db::Database& atual, db::Transaction& t, db::Database& anterior, const QString& codigo,
                                 bool comCodigoStn)
{
    db::Query q(anterior);
    // The highest version is taken, matching the max(VERSAO) the caller uses for codes the current
    // year already has.
    q.setSql(QStringLiteral("select first 1 * from TBRECEITA where CODIGO = :c order by VERSAO desc"));
    q.bind(QStringLiteral("c"), codigo).open();
    if (q.eof())
        return std::nullopt;
    const db::Value& stn = q.field(QStringLiteral("CODIGOSTN"));
    // The insert belongs to the caller's transaction, so a later failure also removes the copied
    // code. CODIGOSTN is filled only when the caller asks for it and the old value is not blank;
    // otherwise an empty Value goes in.
    atual.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOTCE, ACEITA, OPERADOR, DATACAD, COVID19, "
                                 "VERSAO, CODIGOSTN) values (:CODIGO, :DESCR, :CODIGOTCE, :ACEITA, :OPERADOR, "
                                 ":DATACAD, :COVID19, :VERSAO, :CODIGOSTN)"),
                  {{"CODIGO", q.field(QStringLiteral("CODIGO"))},
                   {"DESCR", q.field(QStringLiteral("DESCR"))},
                   {"CODIGOTCE", q.field(QStringLiteral("CODIGOTCE"))},
                   {"ACEITA", q.field(QStringLiteral("ACEITA"))},
                   {"OPERADOR", q.field(QStringLiteral("OPERADOR"))},
                   {"DATACAD", q.field(QStringLiteral("DATACAD"))},
                   {"COVID19", q.field(QStringLiteral("COVID19"))},
                   {"VERSAO", q.field(QStringLiteral("VERSAO"))},
                   {"CODIGOSTN", comCodigoStn && !stn.asString().trimmed().isEmpty() ? stn : db::Value()}},
                  &t);
    return q.field(QStringLiteral("VERSAO")).asInt();
}

// The previous year's revenues summed by their key, stored with the version
// each code has in the current year (the highest; copied from the previous
// year when the current one lacks the code). Answers the codes neither year
// registers.
std::set<QString> gravarReceitasAnteriores(db::Database& atual, db::Transaction& t, db::Database& anterior,
                                           db::Query& receitas, const ParametrosAnoAnterior& p, int& linha)
{
    const QString c = p.contexto.ano();
    const bool conversao2018 = c == QLatin1String("2018");
    // The version each code has in the current year (the highest).
    std::map<QString, int> versoes;
    {
        db::Query q(atual, &t);
        q.setSql(QStringLiteral("select CODIGO, max(VERSAO) from TBRECEITA group by CODIGO"));
        q.open();
        for (; !q.eof(); q.next())
            versoes[q.field(0).asString().trimmed()] = q.field(1).asInt();
    }
    using ChaveReceita = std::array<QString, 6>;
    std::map<ChaveReceita, std::pair<int, Currency>> porReceita;
    std::set<QString> semCadastro;
    for (; !receitas.eof(); receitas.next()) {
        const QString codigo = receitas.field(0).asString().trimmed();
        auto v = versoes.find(codigo);
        if (v == versoes.end()) {
            // A code can come back for several months and sources, so one known to be missing is
            // skipped without querying the previous year again.
            if (semCadastro.count(codigo))
                continue;
            const std::optional<int> copiada = copiarReceita(atual, t, anterior, codigo, c > QLatin1String("2018"));
            if (!copiada) {
                semCadastro.insert(codigo);
                continue;
            }
            // Remembering the copied version keeps the code's next rows from inserting it into
            // TBRECEITA a second time.
            v = versoes.emplace(codigo, *copiada).first;
        }
        const ChaveReceita chave = {codigo,
                                    receitas.field(1).asString(),
                                    fonteDoAno(receitas.field(2).asString(), conversao2018),
                                    receitas.field(3).asString(),
                                    receitas.field(4).asString(),
                                    receitas.field(5).asString()};
        // The first row of a key starts at zero and later ones add to it: 300 received less 50
        // reversed, then 100 more, gives 350. Inside the loop body this name hides the row counter
        // linha.
        auto& linha = porReceita.try_emplace(chave, v->second, Currency()).first->second;
        linha.second = linha.second + receitas.field(6).asCurrency() - receitas.field(7).asCurrency();
    }
    db::Query inserirReceita(atual, &t);
    inserirReceita.setSql(QStringLiteral("insert into TBRECEITAEXERCANT (RECEITA, MMAA, FONTE, DETALHE_FT, "
                                         "UND_GESTORA, TIPO_LAN_REC, VERSAO_REC, VALOR) values (:r, :m, :f, :d, "
                                         ":u, :t, :v, :valor)"));
    for (const auto& [k, v] : porReceita) {
        // TIPO_LAN_REC travelled as text in the key and becomes a number again here; text that is
        // not a number is stored as 0.
        inserirReceita.bind(QStringLiteral("r"), k[0])
            .bind(QStringLiteral("m"), k[1])
            .bind(QStringLiteral("f"), k[2])
            .bind(QStringLiteral("d"), k[3])
            .bind(QStringLiteral("u"), k[4])
            .bind(QStringLiteral("t"), k[5].toInt())
            .bind(QStringLiteral("v"), v.first)
            .bind(QStringLiteral("valor"), v.second)
            .exec();
        // The count goes up before the call, so the first row reports 1. An exception from the
        // callback leaves through the transaction like a failed insert.
        p.depoisDaLinha(++linha);
    }

    return semCadastro;
}

// The previous year's expenses: each step's column summed by its key. Two
// old sources that a 2018 exercise reads as one new source add up in every
// column, the liquidated and paid amounts too, so neither loses its figures.
void gravarDespesasAnteriores(db::Database& atual, db::Transaction& t, const std::vector<PassoDespesa>& passos,
                              const std::vector<std::unique_ptr<db::Query>>& despesas, const ParametrosAnoAnterior& p,
                              int& linha)
{
    const bool conversao2018 = p.contexto.ano() == QLatin1String("2018");
    using ChaveDespesa = std::array<QString, 8>;
    // The array index is PassoDespesa::coluna. A key seen by only some steps keeps zero in the
    // other columns, so a payment in a month without commitments still gets its row.
    std::map<ChaveDespesa, std::array<Currency, 3>> porDespesa;
    // passos and despesas run in parallel: query i must be the one opened from step i, or amounts
    // land in the wrong column.
    for (std::size_t i = 0; i < passos.size(); ++i) {
        db::Query& q = *despesas[i];
        for (; !q.eof(); q.next()) {
            ChaveDespesa chave;
            for (int k = 0; k < 8; ++k)
                chave[k] = q.field(k).asString().trimmed();
            chave[6] = fonteDoAno(chave[6], conversao2018);
            // Reversals subtract from the same cell: 1000 committed and 200 annulled in one month
            // go 0, 1000, 800.
            Currency& alvo = porDespesa[chave][passos[i].coluna];
            alvo = alvo + q.field(8).asCurrency() - q.field(9).asCurrency();
        }
    }
    db::Query inserirDespesa(atual, &t);
    inserirDespesa.setSql(QStringLiteral("insert into TBDESPESAEXERCANT (ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, "
                                         "ACAO, NDESP, FONTE, MMAA, VALOR, VALOR_LIQ, VALOR_PG) values (:k0, "
                                         ":k1, :k2, :k3, :k4, :k5, :k6, :k7, :v, :l, :p)"));
    for (const auto& [k, v] : porDespesa) {
        // Placeholders k0 to k7 match the key positions, so the column order of the insert has to
        // follow that of kApropriacao plus the month.
        for (int i = 0; i < 8; ++i)
            inserirDespesa.bind(QStringLiteral("k%1").arg(i), k[i]);
        inserirDespesa.bind(QStringLiteral("v"), v[0]).bind(QStringLiteral("l"), v[1]).bind(QStringLiteral("p"), v[2]);
        inserirDespesa.exec();
        // linha carries on from the revenues: after 10 of those, the first expense row reports 11.
        p.depoisDaLinha(++linha);
    }
}

} // namespace

ResultadoReceitasDespesas importarReceitasDespesas(db::Database& atual, db::Database& anterior,
                                                   const ParametrosAnoAnterior& p)
{
    ResultadoReceitasDespesas resultado;

    // The previous year's queries open before the transaction, so a failing one stops the import
    // before the current tables are touched.
    db::Query receitas(anterior);
    receitas.setSql(kSqlReceitas);
    receitas.open();
    std::vector<std::unique_ptr<db::Query>> despesas;
    const std::vector<PassoDespesa> passos = passosDespesa();
    for (const PassoDespesa& passo : passos) {
        despesas.push_back(std::make_unique<db::Query>(anterior));
        despesas.back()->setSql(passo.sql);
        despesas.back()->open();
    }

    atual.atomically([&](db::Transaction& t) {
        atual.execute(QStringLiteral("delete from TBRECEITAEXERCANT"), {}, &t);
        atual.execute(QStringLiteral("delete from TBDESPESAEXERCANT"), {}, &t);

        int linha = 0;
        const std::set<QString> semCadastro = gravarReceitasAnteriores(atual, t, anterior, receitas, p, linha);
        gravarDespesasAnteriores(atual, t, passos, despesas, p, linha);
        resultado.receitasSemCadastro = QStringList(semCadastro.begin(), semCadastro.end());
    });
    return resultado;
}

void importarReceitasDespesasComMensagens(db::Database& atual, TdmAnoAnterior& dm, const ParametrosAnoAnterior& p)
{
    const QString anterior = QString::number(p.anoAnterior());
    // A false answer ends the operation here. After a true one MDatabaseAnoAnterior is used as
    // already connected, so both paths below have to disconnect it.
    if (!iniciarImportacaoAnoAnterior(atual, dm, p,
                                      QStringLiteral("Deseja iniciar a importação das Receitas e Despesas do ano de ") +
                                          anterior + QStringLiteral("?\n\nEste processo levará alguns minutos..."),
                                      QStringLiteral("IMPORT_RD")))
        return;
    ResultadoReceitasDespesas r;
    try {
        r = importarReceitasDespesas(atual, dm.MDatabaseAnoAnterior, p);
    } catch (const std::exception& e) {
        dm.MDatabaseAnoAnterior.disconnect();
        ui().error(QStringLiteral("Erro na importação das Receitas/Despesas do Exercício de ") + anterior +
                       QStringLiteral("!\n") + textoFalha(e, &atual),
                   QStringLiteral("Aviso"));
        return;
    }
    dm.MDatabaseAnoAnterior.disconnect();
    // Missing codes do not undo anything: the import is already committed, so the warning comes
    // first and the success message still follows.
    if (!r.receitasSemCadastro.isEmpty())
        ui().warning(QStringLiteral("As seguintes receitas não estão cadastradas em nenhum dos exercícios e não foram "
                                    "importadas: ") +
                         r.receitasSemCadastro.join(QStringLiteral(", ")),
                     QStringLiteral("Aviso"));
    ui().info(QStringLiteral("Importação das Receitas/Despesas do Exercício Anterior realizada com sucesso!"));
}

} // namespace tavrin

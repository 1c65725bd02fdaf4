/*
 * Builds the rows of the expense report in one fixed order and fills them from either of two
 * sources of amounts. montarLinhas lays out the rows and asks two callbacks for the rest: one sums
 * a scope, the other lists the classifications of a section. The first route answers both from a
 * DespesaRREO read beforehand; the PorLinha route answers them from SomasPorLinha and a
 * classification query. Montagem turns each request into a row and numbers it as it is added, so
 * rows must be added in the order they are to stand. Writing is left to the last function, once
 * the rows are complete.
 */
#include "fiscal/emissao/DespesaFuncaoSubfuncaoFonte.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/DespesaRREO.h"

#include <map>
#include <optional>

namespace tavrin {

namespace {

// The classification a row sums: the section (intra-budget or not) and,
// from the função rows on, the função, subfunção and fonte.
struct Escopo {
    bool intra = false;
    // An unset level matches any value, so a scope with only the função set covers all its
    // subfunções and fontes. A blank text is not the same as unset: it matches only rows whose
    // code is blank.
    std::optional<QString> funcao, subfuncao, fonte;
};

using SomaDoEscopo = std::function<ColunasDespesa(const Escopo&)>;
using Classificacoes = std::function<std::vector<std::tuple<QString, QString, QString>>(bool intra)>;

class Montagem {
public:
    Montagem(SomaDoEscopo soma, LinhasAnexo& linhas) : soma_(std::move(soma)), linhas_(linhas) {}

    // Numbers the row with the next SIT, 00000 for the first. With a scope the amounts come from
    // soma_ at once; without one they are left to the caller, as for line III.
    LinhaAnexo& linha(const QString& tipo, const QString& ref, const QString& desc, const QString& funcao,
                      const QString& subfuncao, const QString& fonte, const std::optional<Escopo>& escopo)
    {
        LinhaAnexo& l = linhas_.adicionar(std::nullopt, tipo, ref, desc);
        l.sit = CompletarZeros(contador_++, 5);
        l.outras[QStringLiteral("FUNCAO")] = funcao;
        l.outras[QStringLiteral("SUBFUNCAO")] = subfuncao;
        l.outras[QStringLiteral("FONTE")] = fonte;
        if (escopo) {
            const ColunasDespesa v = soma_(*escopo);
            for (std::size_t k = 0; k < v.size(); ++k)
                l.valor[k] = v[k];
        }
        return l;
    }

    // A função row when the função changes, a subfunção row when the pair
    // changes (two funções sharing the adjoining subfunção code each get
    // their own), and the fonte row.
    void detalhar(const QString& tipo, bool intra, const std::vector<std::tuple<QString, QString, QString>>& triplas)
    {
        // The triples must arrive with equal funções, and equal subfunções within them, side by
        // side, or a total row would be repeated. For example (04,121,100), (04,121,200),
        // (04,122,100), (10,122,100) add 3, 1, 2 and 3 rows, nine in all. Starting unset instead
        // of blank makes the first triple open its total rows even when its codes are blank.
        std::optional<QString> funcaoAnterior, subfuncaoAnterior;
        for (const auto& [f, s, x] : triplas) {
            if (funcaoAnterior != f)
                linha(tipo, {}, {}, f, kSubfuncaoTotal, kSubfuncaoTotal, Escopo{intra, f, {}, {}});
            if (funcaoAnterior != f || subfuncaoAnterior != s)
                linha(tipo, {}, {}, f, s, kSubfuncaoTotal, Escopo{intra, f, s, {}});
            linha(tipo, {}, {}, f, s, x, Escopo{intra, f, s, x});
            funcaoAnterior = f;
            subfuncaoAnterior = s;
        }
    }

private:
    SomaDoEscopo soma_;
    LinhasAnexo& linhas_;
    int contador_ = 0;
};

LinhasAnexo montarLinhas(const SomaDoEscopo& soma, const Classificacoes& classificacoes)
{
    LinhasAnexo linhas;
    Montagem m(soma, linhas);
    const QString t1 = QStringLiteral("0001"), t2 = QStringLiteral("0002");
    m.linha(t1, QStringLiteral("I"), QStringLiteral("DESPESAS (EXCETO INTRA-ORÇAMENTÁRIAS) (I)"), kFuncaoTotal,
            kSubfuncaoTotal, kSubfuncaoTotal, Escopo{false, {}, {}, {}});
    m.detalhar(t1, false, classificacoes(false));
    m.linha(t2, QStringLiteral("II"), QStringLiteral("DESPESAS (INTRA-ORÇAMENTÁRIAS) (II)"), kFuncaoIntra,
            kSubfuncaoIntra, kSubfuncaoIntra, Escopo{true, {}, {}, {}});
    m.detalhar(t2, true, classificacoes(true));
    LinhaAnexo& iii = m.linha(QStringLiteral("0003"), QStringLiteral("III"), QStringLiteral("TOTAL (III) = (I+II)"),
                              kFuncaoTotal, kSubfuncaoTotal, kSubfuncaoTotal, std::nullopt);
    // The breakdown rows carry an empty reference, so these lookups find the two section lines.
    // Adding just those two keeps the breakdown from being counted again.
    const LinhaAnexo& i = linhas.achar(QStringLiteral("I"));
    const LinhaAnexo& ii = linhas.achar(QStringLiteral("II"));
    for (int k = 0; k < 8; ++k)
        iii.valor[std::size_t(k)] = i.v(k) + ii.v(k);
    return linhas;
}

// The sums of each row as the report defines them, every amount by its own
// statement. A statement is read once, grouped by section and
// classification, and each row adds up the groups inside its scope: a large
// year has hundreds of rows, and a statement per row and amount read the
// movement tables once for every row.
class SomasPorLinha {
public:
    // The object keeps references to the context and the counter, so both must outlive it.
    SomasPorLinha(db::Database& banco, const ContextoAnexo& c, int& consultas)
        : banco_(banco),
          c_(c),
          bimestre_(mesesDoBimestre(c.competencia)),
          ultimo_(ultimoBimestre(c)),
          consultas_(consultas)
    {}

    // The first row runs fifteen different statements; later rows find them all in lidas_, because
    // the scope never enters the SQL text.
    ColunasDespesa operator()(const Escopo& e)
    {
        const QString bimestre = QStringLiteral(" and m.MMAA in (:mes1, :mes2)");
        SomasDespesa s;
        s.dotacaoInicial = somar(QStringLiteral("from TBLOADESPESAS t where t.ANOLOA = :ano"), QStringLiteral("t"),
                                 QStringLiteral("t.VL_LEIATUAL"), e);
        // TIPO decides the side: S, E and X of TBDECRETO and S of TBREMANEJAMENTO are credits,
        // while A in either table is a reduction.
        s.creditos =
            somar(QStringLiteral("from TBDECRETO t where t.TIPO in ('S', 'E', 'X') and t.MMAA <= :competencia"),
                  QStringLiteral("t"), QStringLiteral("t.VALOR"), e) +
            somar(QStringLiteral("from TBREMANEJAMENTO t where t.TIPO = 'S' and t.MMAA <= :competencia"),
                  QStringLiteral("t"), QStringLiteral("t.VALOR"), e);
        s.reducoes = somar(QStringLiteral("from TBDECRETO t where t.TIPO = 'A' and t.MMAA <= :competencia"),
                           QStringLiteral("t"), QStringLiteral("t.VALOR"), e) +
                     somar(QStringLiteral("from TBREMANEJAMENTO t where t.TIPO = 'A' and t.MMAA <= :competencia"),
                           QStringLiteral("t"), QStringLiteral("t.VALOR"), e);
        s.empenhadoBimestre = somar(QStringLiteral("from TBEMPENHO m where m.MMAA is not null") + bimestre,
                                    QStringLiteral("m"), QStringLiteral("m.VALOR"), e);
        s.empenhado = somar(QStringLiteral("from TBEMPENHO m where m.MMAA <= :competencia"), QStringLiteral("m"),
                            QStringLiteral("m.VALOR"), e);
        // The rows of the commitments up to the competência.
        const auto movimento = [&](const char* tabela, bool noBimestre) {
            // The month tested is the movement's (m), but the classification is the commitment's
            // (e), hence the alias passed on. The test on e.MMAA stays in both forms, and
            // noBimestre only swaps the cumulative limit on m for the two months.
            return somar(QStringLiteral("from %1 m join TBEMPENHO e on e.NEMP = m.EMPENHO "
                                        "where e.MMAA <= :competencia")
                                 .arg(QLatin1String(tabela)) +
                             (noBimestre ? bimestre : QStringLiteral(" and m.MMAA <= :competencia")),
                         QStringLiteral("e"), QStringLiteral("m.VALOR"), e);
        };
        s.anuladoBimestre = movimento("TBESTORNOEMP", true);
        s.anulado = movimento("TBESTORNOEMP", false);
        s.liquidadoBimestre = movimento("TBLIQUIDACAO", true);
        s.estornadoBimestre = movimento("TBESTORNOLIQ", true);
        s.liquidado = movimento("TBLIQUIDACAO", false);
        s.estornado = movimento("TBESTORNOLIQ", false);
        // The marker takes 1 for the payments and 2 for the ones to be set against them; the other
        // tests are shared, so both sums cover the same kind of TBCAIXA row.
        const QString pagamentos = QStringLiteral("from TBCAIXA m join TBEMPENHO e on e.NEMP = m.NEMP "
                                                  "where m.RD = 2 and m.OE = 1 and m.TPLANCAMENTO = %1 "
                                                  "and m.MMAA <= :competencia and e.MMAA <= :competencia");
        s.pago = somar(pagamentos.arg(1), QStringLiteral("e"), QStringLiteral("m.VL_EMP"), e);
        s.pagoEstornado = somar(pagamentos.arg(2), QStringLiteral("e"), QStringLiteral("m.VL_EMP"), e);
        return colunasDespesa(s, ultimo_);
    }

private:
    struct Grupo {
        bool intra = false;
        QString funcao, subfuncao, fonte;
        Currency valor;
    };

    // The sum of `valor` over the rows of `origem` inside the scope; `classe`
    // is the alias whose columns classify (a row without NDESP is in neither
    // section).
    Currency somar(const QString& origem, const QString& classe, const QString& valor, const Escopo& e)
    {
        // Positions 3 and 4 of NDESP pick the section: 339139 gives '91' and so 1, 339039 gives
        // '90' and so 0, and a null NDESP gives null.
        const QString sql = QStringLiteral("select case when substring(%1.NDESP from 3 for 2) = '91' then 1 "
                                           "when substring(%1.NDESP from 3 for 2) <> '91' then 0 end, %1.FUNCAO, "
                                           "%1.SUBFUNCAO, %1.FONTE, sum(%2) %3 group by 1, 2, 3, 4")
                                .arg(classe, valor, origem);
        auto it = lidas_.find(sql);
        if (it == lidas_.end())
            it = lidas_.emplace(sql, ler(sql)).first;
        Currency soma;
        // Groups of 60 for 04/121/100 and 40 for 04/121/200 give 100 to the subfunção row 04/121
        // and 40 to its fonte row 200.
        for (const Grupo& g : it->second)
            if (g.intra == e.intra && (!e.funcao || g.funcao == *e.funcao) &&
                (!e.subfuncao || g.subfuncao == *e.subfuncao) && (!e.fonte || g.fonte == *e.fonte))
                soma += g.valor;
        return soma;
    }

    std::vector<Grupo> ler(const QString& sql)
    {
        const db::Params todos{{"ano", c_.ano},
                               {"competencia", c_.competencia},
                               {"mes1", bimestre_.value(0)},
                               {"mes2", bimestre_.value(1)}};
        db::Params usados;
        // Binds only the values the statement names; the appropriation one, for instance, has just
        // :ano. None of the four names begins another, so a plain text search cannot mistake one
        // for another.
        for (const auto& p : todos)
            if (sql.contains(u':' + p.first))
                usados.push_back(p);
        db::Query q(banco_);
        q.setSql(sql);
        q.bind(usados);
        q.open();
        ++consultas_;
        std::vector<Grupo> grupos;
        // The flag is read as "equal to 1", so a null section has to be dropped here or it could
        // pass for the non-intra one. The codes are trimmed because the scope's are too and the
        // match is exact.
        for (; !q.eof(); q.next())
            if (!q.field(0).isNull())
                grupos.push_back({q.field(0).asInt() == 1, q.field(1).asString().trimmed(),
                                  q.field(2).asString().trimmed(), q.field(3).asString().trimmed(),
                                  q.field(4).asCurrency()});
        return grupos;
    }

    db::Database& banco_;
    const ContextoAnexo& c_;
    QStringList bimestre_;
    bool ultimo_;
    int& consultas_;
    // Keyed by the SQL text alone: the bound values come from c_ and bimestre_, which therefore
    // must not change while the object is in use.
    std::map<QString, std::vector<Grupo>> lidas_;
};

// The marker becomes = or <>, and a null NDESP satisfies neither. detalhar depends on this
// ordering to open each total row once.
const QString kSqlClassificacoes = QStringLiteral(R"(
select FUNCAO, SUBFUNCAO, FONTE from TBLOADESPESAS
 where ANOLOA = :ano and substring(NDESP from 3 for 2) %1 '91'
 group by FUNCAO, SUBFUNCAO, FONTE order by FUNCAO, SUBFUNCAO, FONTE)");

} // namespace

ResultadoPorFonte montarDespesaFuncaoSubfuncaoFonte(db::Database& banco, const ContextoAnexo& c)
{
    const DespesaRREO despesa = DespesaRREO::ler(banco, c, true);
    const bool ultimo = ultimoBimestre(c);
    ResultadoPorFonte r;
    r.consultas = despesa.consultas();
    r.linhas = montarLinhas(
        [&](const Escopo& e) {
            // This is the same scope test as in SomasPorLinha::somar; the two have to change
            // together for both routes to give the same rows.
            return colunasDespesa(despesa.somar([&e](const ClasseDespesa& k) {
                return k.intraOrcamentaria() == e.intra && (!e.funcao || k.funcao == *e.funcao) &&
                       (!e.subfuncao || k.subfuncao == *e.subfuncao) && (!e.fonte || k.fonte == *e.fonte);
            }),
                                  ultimo);
        },
        [&](bool intra) { return despesa.triplasDotadas(intra); });
    return r;
}

ResultadoPorFonte montarDespesaFuncaoSubfuncaoFontePorLinha(db::Database& banco, const ContextoAnexo& c)
{
    ResultadoPorFonte r;
    // The object counts its statements straight into r.consultas and the lambda below adds its
    // own: 15 for the amounts and 2 for the classifications, 17 however many rows there are.
    SomasPorLinha somas(banco, c, r.consultas);
    // std::ref makes the function copied into Montagem go on using this object and its lidas_
    // rather than a copy of them.
    r.linhas = montarLinhas(std::ref(somas), [&](bool intra) {
        std::vector<std::tuple<QString, QString, QString>> v;
        db::Query q(banco);
        q.setSql(kSqlClassificacoes.arg(intra ? QStringLiteral("=") : QStringLiteral("<>")));
        q.bind(QStringLiteral("ano"), c.ano);
        q.open();
        ++r.consultas;
        for (; !q.eof(); q.next())
            v.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(),
                           q.field(2).asString().trimmed());
        return v;
    });
    return r;
}

ResultadoPorFonte GerarDespesaFuncaoSubfuncaoFonte(db::Database& banco, const ContextoAnexo& c, int relatorio)
{
    // The rows are complete before the write begins, so an error while reading them leaves the
    // stored rows as they were.
    ResultadoPorFonte r = montarDespesaFuncaoSubfuncaoFonte(banco, c);
    gravarAnexo(banco, relatorio, c.cpf, r.linhas);
    return r;
}

} // namespace tavrin

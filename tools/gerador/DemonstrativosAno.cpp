/*
 * Builds the December statements of one year and turns their figures into limits that can be
 * checked and a list of rows with negative cash. lerDemonstrativos finds the edition and the
 * managing units, then runs educacao, saude, pessoal and caixa in turn. The first three share one
 * context, that of the executive unit, and append to one vector, so their call order is the order
 * of the limits returned. caixa makes a context of its own for each statement it builds. Row
 * references and column numbers are tied to the edition, so a new edition needs its own reading
 * here.
 */
#include "DemonstrativosAno.h"

#include "GeradorAno.h"

#include "db/Database.h"
#include "db/Query.h"
#include "fiscal/anexos/AnexoIII_RCL.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/EdicoesRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/emissao/DemonstrativoDespesaPessoal.h"
#include "fiscal/emissao/DespesaPessoal.h"
#include "fiscal/emissao/DisponibilidadeCaixa.h"

#include <stdexcept>

namespace tavrin::gerador {

namespace {

// The operator the statements are computed for (nothing is written under it).
const QString kCpfConferencia = QStringLiteral("00000000000");

// The legal ceilings of the personnel expense (LRF art. 20, III).
constexpr int kLimitePessoalExecutivo = 54, kLimitePessoalLegislativo = 6;

ContextoAnexo contextoDezembro(db::Database& banco, int ano, const QString& unidade)
{
    ContextoAnexo c;
    c.cpf = kCpfConferencia;
    // Month and year run together, so 2021 gives "122021"; the RREO parameters below are read for
    // this same period, which must therefore be set first.
    c.competencia = QStringLiteral("12%1").arg(ano);
    c.ano = QString::number(ano);
    c.versaoReceita = QString::number(kVersaoReceitaFiscal);
    c.grupoTrabalho = 0;
    c.unidadeGestora = unidade;
    c.parametros = lerParametrosRREO(banco, c.competencia);
    return c;
}

// The managing units of the year: the legislative one (PODER '1') and the others.
struct Unidades {
    QString legislativa, executiva;
    QStringList todas;
};

// Keeps the first unit of each kind in code order, and every unit in `todas`. unidadeLegislativa
// is asked before PODER is looked at, so its answer prevails over the column; min(PODER) gives one
// value for a unit whose órgãos differ in it.
Unidades unidadesDoAno(db::Database& banco)
{
    Unidades u;
    QString outra;
    db::Query q(banco);
    q.setSql(QStringLiteral("select trim(UND_GESTORA), min(PODER) from TBORGAO where UND_GESTORA is not null "
                            "group by 1 order by 1"));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString ug = q.field(0).asString();
        u.todas << ug;
        if (unidadeLegislativa(ug))
            u.legislativa = u.legislativa.isEmpty() ? ug : u.legislativa;
        else if (q.field(1).asString().trimmed() == u"2")
            u.executiva = u.executiva.isEmpty() ? ug : u.executiva;
        else
            outra = outra.isEmpty() ? ug : outra;
    }
    // With no unit of PODER '2', the first remaining non-legislative unit takes the executive's
    // place. `legislativa` has no such substitute and may stay empty, which caixa tests for.
    if (u.executiva.isEmpty())
        u.executiva = outra;
    return u;
}

// `minimo` makes `percentual` a floor when true and a ceiling when false. `impresso` is the
// statement's own figure, kept at two decimals beside the `valor` and `base` it can be compared
// with.
LimiteAno limite(const char* nome, const char* origem, Currency valor, Currency base, int percentual, bool minimo,
                 Currency impresso)
{
    LimiteAno l{QString::fromUtf8(nome), valor, base, percentual, minimo};
    l.origem = QString::fromUtf8(origem);
    l.impresso = impresso.rounded(2);
    return l;
}

// The annex changed its rows in 2021, so the earlier editions and 2021 are read by separate
// branches with different references, columns and percentages.
void educacao(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, std::vector<LimiteAno>& r)
{
    const ResultadoAnexoVIII a = montarAnexoVIII(banco, c, edicaoAnexoVIII(e));
    const LinhasAnexo& ls = a.linhas;
    auto v = [&](const char* ref, int coluna) { return ls.achar(QString::fromLatin1(ref)).v(coluna); };
    if (e != EdicaoRREO::E2021) {
        // 2018 numbers the limit lines one higher than 2019 and 2020.
        const bool de2018 = e == EdicaoRREO::E2018;
        const Currency base = v("3", 5), fundeb = v("11", 5);
        r.push_back(limite("educacao", de2018 ? "Anexo VIII, linha 38" : "Anexo VIII, linha 37",
                           a.valores.TotalMDELimiteAnexoVIII, base, 25, true, a.valores.PercentualMDEAnexoVIII));
        r.push_back(limite("fundeb", "Anexo VIII, linha 19.1", a.valores.ValorFUNDEB60AnexoVIII, fundeb, 60, true,
                           a.valores.PercentualFUNDEB60AnexoVIII));
        // What was left unapplied is the FUNDEB received less column 6 of row 19: 1,000.00
        // received and 960.00 there leaves 40.00, or 4 %, under the ceiling of 5 %.
        r.push_back(limite("fundeb nao aplicado", "Anexo VIII, linha 19.3", fundeb - v("19", 6), fundeb, 5, false,
                           v("19.3", 6)));
        return;
    }
    // In 2021 the amounts come from column 3 and the printed percentages from column 5 of the same
    // row, while the bases are still taken from column 5 of the revenue rows.
    const Currency base = v("3", 5), fundeb = v("6", 5), vaat = v("6.3", 5);
    r.push_back(limite("educacao", "Anexo VIII, linha 33", v("33", 3), base, 25, true, v("33", 5)));
    r.push_back(limite("fundeb", "Anexo VIII, linha 19", v("19", 3), fundeb, 70, true, v("19", 5)));
    r.push_back(limite("fundeb nao aplicado", "Anexo VIII, linha 22", v("22", 3), fundeb, 10, false, v("22", 5)));
    // The VAAT complement's shares, where the year received it.
    if (vaat > Currency()) {
        r.push_back(limite("vaat educacao infantil", "Anexo VIII, linha 20", v("20", 3), vaat, 50, true, v("20", 5)));
        r.push_back(limite("vaat capital", "Anexo VIII, linha 21", v("21", 3), vaat, 15, true, v("21", 5)));
    }
}

void saude(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, std::vector<LimiteAno>& r)
{
    const ResultadoAnexoXII a = montarAnexoXII(banco, c, e);
    const EdicaoAnexoXII* edicao = edicaoAnexoXII(e);
    // A null edition counts as one without the earlier columns. The flag selects both the column
    // of row III that serves as base and the row named as the origin, so the two stay in step.
    const bool anteriores = edicao && edicao->colunasAnteriores;
    const Currency base = a.linhas.achar(QStringLiteral("III")).v(anteriores ? 2 : 7);
    r.push_back(limite("saude", anteriores ? "Anexo XII, linha VII" : "Anexo XII, linha PERCENT",
                       a.valores.TotalASPSAnexoXII, base, 15, true, a.valores.PercentualASPSAnexoXII));
}

// Both powers are measured against the same adjusted net revenue, computed once; only the unit and
// the ceiling change. The months of that revenue's window also go to calcularDespesaPessoal, so
// expense and revenue cover the same period.
void pessoal(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e, const Unidades& u, std::vector<LimiteAno>& r)
{
    const QString inicio = c.parametros.texto(QStringLiteral("AN_INICIO"));
    const ResultadoAnexoIII rcl = montarAnexoIII(banco, c, e, inicio);
    const Currency ajustada = rcl.valores.RCLAjustadaPessoal;
    const EdicaoDespesaPessoal& edicao = edicaoDespesaPessoal(c.ano);
    const struct {
        const char* nome;
        QString unidade;
        int teto;
    } poderes[] = {{"pessoal executivo", u.executiva, kLimitePessoalExecutivo},
                   {"pessoal legislativo", u.legislativa, kLimitePessoalLegislativo}};
    for (const auto& p : poderes) {
        EscopoDespesaPessoal escopo;
        escopo.unidadeGestora = p.unidade;
        escopo.anInicio = inicio;
        // The twelve-month statement, with the registry of earlier payrolls.
        const DemonstrativoDespesaPessoal d =
            calcularDespesaPessoal(banco, edicao, escopo, false, rcl.valores.MesesJanelaRCL);
        const LimitesDespesaPessoal l = limitesDespesaPessoal(d.liquida.total, ajustada, Currency::fromUnits(p.teto));
        r.push_back(
            limite(p.nome, "RGF Anexo I, linha VIII", d.liquida.total, ajustada, p.teto, false, l.percentualDespesa));
    }
}

// In 2018 there is one statement for each managing unit, labelled with the unit's code; in other
// years there is one for the executive and, if a legislative unit exists, one for the legislature.
void caixa(db::Database& banco, int ano, const Unidades& u, std::vector<LinhaCaixaNegativa>& r)
{
    struct Emissao {
        QString poder, unidade;
        const EdicaoAnexoV* edicao;
    };
    std::vector<Emissao> emissoes;
    if (ano == 2018) {
        for (const QString& ug : u.todas)
            emissoes.push_back({ug, ug, &edicaoAnexoV2018()});
    } else {
        emissoes.push_back({QStringLiteral("Executivo"), u.executiva, &edicaoAnexoVExecutivo()});
        if (!u.legislativa.isEmpty())
            emissoes.push_back({QStringLiteral("Legislativo"), u.legislativa, &edicaoAnexoVLegislativo()});
    }
    for (const Emissao& em : emissoes) {
        const ContextoAnexo c = contextoDezembro(banco, ano, em.unidade);
        const LinhasAnexo linhas = montarDisponibilidadeCaixa(banco, c, *em.edicao);
        const ColunasAnexoV& col = em.edicao->colunas;
        for (const LinhaAnexo& l : linhas.linhas()) {
            const Currency g = l.v(col.g), h = l.v(col.h);
            // A negative column i marks an edition without (i), whose value is then derived: g =
            // 100 and h = 150 give -50, so the row is listed although g is positive. A negative h
            // counts as zero and cannot raise the result above g.
            const Currency depois = col.i >= 0 ? l.v(col.i) : g - std::max(h, Currency());
            if (g.isNegative() || depois.isNegative())
                r.push_back({em.poder, l.desc1.trimmed(), g, depois});
        }
    }
}

} // namespace

DemonstrativosAno lerDemonstrativos(db::Database& banco, int ano)
{
    // The edition is looked up before the database is read, so a year without one throws at once
    // instead of returning partial limits.
    const std::optional<EdicaoRREO> e = edicaoDaCompetencia(QStringLiteral("12%1").arg(ano));
    if (!e)
        throw std::invalid_argument("lerDemonstrativos: exercício sem edição dos demonstrativos");
    const Unidades u = unidadesDoAno(banco);
    const ContextoAnexo c = contextoDezembro(banco, ano, u.executiva);
    DemonstrativosAno d;
    educacao(banco, c, *e, d.limites);
    saude(banco, c, *e, d.limites);
    pessoal(banco, c, *e, u, d.limites);
    caixa(banco, ano, u, d.caixaNegativo);
    return d;
}

} // namespace tavrin::gerador

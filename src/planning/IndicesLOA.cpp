/*
 * Builds the work rows behind the LOA index statements and stores them under the statement's code.
 * gerarIndiceLOA makes one Indice for the run and hands it to the builder of the code; the builder
 * filters revenue lines first and appropriations second, and adds their proposal amounts into rows
 * found by key. The predicates at the top decide what counts, by code prefix, source, function and
 * nature, mostly with one list per coding. The number written to SIT comes from a counter shared
 * by both halves, so the order of the loops sets the numbering. Nothing is stored until the final
 * gravar.
 */
#include "planning/IndicesLOA.h"

#include "core/Funcoes.h"
#include "planning/LeiturasLOA.h"
#include "planning/LinhasRel01.h"
#include "planning/TrabalhoLOA.h"

#include <functional>
#include <initializer_list>

namespace tavrin {

namespace {

const QString kValor1 = QStringLiteral("VALOR01"), kValor2 = QStringLiteral("VALOR02");

// Matches by prefix, so a short entry takes in a whole branch: "9" accepts any code that begins
// with 9.
bool comecaCom(const QString& codigo, std::initializer_list<const char*> prefixos)
{
    for (const char* p : prefixos)
        if (codigo.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// Unlike comecaCom, this compares the whole value: "54" would not match source 540.
bool umDe(const QString& valor, std::initializer_list<const char*> valores)
{
    for (const char* v : valores)
        if (valor == QLatin1String(v))
            return true;
    return false;
}

// The education revenue base (education and MDE statements).
bool receitaEducacao(const LinhaReceitaLOA& r, bool de2022)
{
    // These two prefixes count under both codings, so they are tested before the year matters.
    if (comecaCom(r.CODIGO, {"111", "9"}))
        return true;
    // Code 13210011 counts only together with one of the listed sources: with FONTE 540 it enters,
    // with 500 it stays out. The other prefixes enter whatever their source.
    if (de2022)
        return comecaCom(r.CODIGO, {"17115111", "17115121", "17115131", "17115201", "17215001", "17215101", "17215201",
                                    "17195101", "19225101", "17515", "17155"}) ||
               (r.CODIGO.startsWith(QLatin1String("13210011")) && umDe(r.FONTE, {"540", "541", "542", "543"}));
    return comecaCom(r.CODIGO, {"17180121", "17180131", "17180141", "17180151", "17280111", "17280121", "17280131",
                                "17180611", "17580111", "17580121", "17180910"}) ||
           (r.CODIGO.startsWith(QLatin1String("13210011")) && umDe(r.FONTE, {"112", "113", "114", "115"}));
}

// Narrower than receitaEducacao: the 111 and 9 branches are absent. Some prefixes are also shorter
// than their counterparts there, so the two lists can't be swapped for one another.
bool receitaFundeb(const LinhaReceitaLOA& r, bool de2022)
{
    if (de2022)
        return comecaCom(r.CODIGO, {"17515", "17155", "192251"}) ||
               (r.CODIGO.startsWith(QLatin1String("13210011")) && umDe(r.FONTE, {"540", "541", "542", "543"}));
    return comecaCom(r.CODIGO, {"17580111", "17580121", "1718091"}) ||
           (r.CODIGO.startsWith(QLatin1String("13210011")) && umDe(r.FONTE, {"112", "113", "114", "115"}));
}

// The receita() test comes first, so deductions never reach the legislative base, even when their
// code carries a listed prefix.
bool receitaLegislativo(const LinhaReceitaLOA& r)
{
    return r.receita() && comecaCom(r.CODIGO, {"11", "17180121", "17180131", "17180141", "17180151", "17280111",
                                               "17280121", "17180611"});
}

bool receitaSaude(const LinhaReceitaLOA& r, bool de2022)
{
    // Deductions drop out here, which is why saude can add what passes straight into VALOR01
    // without looking at the sign.
    if (!r.receita())
        return false;
    if (r.CODIGO.startsWith(QLatin1String("1113")))
        return true;
    if (de2022)
        return comecaCom(r.CODIGO, {"1112500", "1112530", "17115111", "17115201", "17195101", "17215001", "17215101",
                                    "17215201", "111201", "111451"});
    return comecaCom(r.CODIGO, {"1118011", "1118014", "1118023", "1112011", "17180121", "17180151", "17180611",
                                "17280111", "17280121", "17280131", "172802"});
}

// Function and subfunction must both match before the source is looked at. From 2022, sources 540
// to 543 count with any ESPECIALIDADE, while source 500 needs ESPECIALIDADE 1; the earlier coding
// ignores that field.
bool despesaMDE(const LinhaDotacaoLOA& d, bool de2022)
{
    if (d.FUNCAO != QLatin1String("12") || !umDe(d.SUBFUNCAO, {"361", "365", "366", "367"}))
        return false;
    if (de2022)
        return umDe(d.FONTE, {"540", "541", "542", "543"}) || (d.FONTE == QLatin1String("500") && d.ESPECIALIDADE == 1);
    return umDe(d.FONTE, {"111", "112", "113", "114", "115"});
}

bool despesaSaude(const LinhaDotacaoLOA& d, bool de2022)
{
    // Natures that begin with 319001 or 319003 are left out under both codings, whatever source
    // pays them.
    if (d.FUNCAO != QLatin1String("10") || umDe(d.NDESP.left(6), {"319001", "319003"}))
        return false;
    if (de2022)
        return d.FONTE == QLatin1String("500") && d.ESPECIALIDADE == 2;
    return d.FONTE == QLatin1String("211");
}

// One builder run: the rows, the SIT counter shared by revenue and expense, the registries.
class Indice {
public:
    // Keeps references to the database and the request, so both must outlive the object. The
    // coding is settled once from the LOA year and holds for the whole run.
    Indice(db::Database& banco, const PedidoEmissaoLOA& p) : banco_(banco), p_(p), de2022_(codificacao2022(p.anoLOA)) {}

    bool de2022() const { return de2022_; }
    std::vector<LinhaReceitaLOA> receitas() { return lerReceitasLOA(banco_, p_.anoLOA, p_.escopo); }
    std::vector<LinhaDotacaoLOA> dotacoes(const char* ordem)
    {
        return lerDotacoesLOA(banco_, p_.anoLOA, p_.escopo, ordem);
    }
    // With despesaAteModalidade the code is cut to four digits and refilled to ten: 3190110000 and
    // 3190130000 both become 3190000000, so their amounts meet in one row.
    QString natureza(const QString& ndesp) const
    {
        return p_.despesaAteModalidade ? ndesp.left(4) + QStringLiteral("000000") : ndesp;
    }
    // Read on first use and kept for the run, so a statement loads just the lists it needs. An
    // empty result is not remembered as loaded and is read again at the next call.
    const DescricoesLOA& receitaDesc()
    {
        if (receita_.isEmpty())
            receita_ = descricoesReceita(banco_, p_.versaoReceita);
        return receita_;
    }
    const DescricoesLOA& naturezaDesc()
    {
        if (natureza_.isEmpty())
            natureza_ = descricoesNatureza(banco_);
        return natureza_;
    }
    const DescricoesLOA& fonteDesc()
    {
        // The active sources come as pairs of code and description, so they are copied into the
        // lookup form that descricaoOuAviso takes.
        if (fonte_.isEmpty())
            for (const auto& [c, d] : fontesAtivas(banco_, p_.versaoFonte))
                fonte_.insert(c, d);
        return fonte_;
    }
    const DescricoesLOA& orgaoDesc()
    {
        if (orgao_.isEmpty())
            orgao_ = descricoesOrgao(banco_);
        return orgao_;
    }

    // A row of the key; a new one gets TIPO, the next SIT and what `novo` writes.
    LinhasRel01::Linha& linha(const QString& tipo, const QString& chave,
                              const std::function<void(LinhasRel01::Linha&)>& novo = {})
    {
        bool nova = false;
        // The type is part of the key, so a revenue row and an expense row with the same code
        // never merge.
        auto& l = linhas_.obter(tipo + u'|' + chave, &nova);
        if (nova) {
            l[QStringLiteral("TIPO")] = tipo;
            // The number is spent only when the key is new, so rows are numbered in the order
            // their keys first appear. The modulo keeps it within three digits: after 999 comes 0.
            l[QStringLiteral("SIT")] = CompletarZeros(n_++ % 1000, 3);
            // Runs once per row, after TIPO and SIT are set; later lines with the same key leave
            // the descriptive fields alone.
            if (novo)
                novo(l);
        }
        return l;
    }
    // Revenue rows keyed on the code alone: every line takes the next number,
    // so a code met again carries the number of its last line.
    LinhasRel01::Linha& linhaPorCodigo(const LinhaReceitaLOA& r)
    {
        auto& l = linhas_.obter(QStringLiteral("0001|") + r.CODIGO);
        l[QStringLiteral("TIPO")] = QStringLiteral("0001");
        l[QStringLiteral("SIT")] = CompletarZeros(n_++ % 1000, 3);
        l[QStringLiteral("REFERENCIA1")] = r.CODIGO;
        l[QStringLiteral("FONTE")] = QStringLiteral("00");
        l[QStringLiteral("DESC0")] = descricaoOuAviso(receitaDesc(), r.CODIGO).left(50);
        return l;
    }
    void gravar(const QString& rel) { linhas_.gravar(banco_, rel, p_.operador); }

private:
    db::Database& banco_;
    const PedidoEmissaoLOA& p_;
    bool de2022_;
    LinhasRel01 linhas_;
    // Runs on from the revenue rows into the expense rows; it is not reset between them.
    int n_ = 1;
    DescricoesLOA receita_, natureza_, fonte_, orgao_;
};

void receitaPorCodigo(Indice& x, const LinhaReceitaLOA& r)
{
    // Revenue proper in VALOR01, the other lines (deductions) in VALOR02, both positive.
    LinhasRel01::somar(x.linhaPorCodigo(r), r.receita() ? kValor1 : kValor2, r.VL_PROPOSTA);
}

// One row per nature, source and share. An empty parcela adds nothing to tell rows apart and
// leaves DESC3 unset.
void despesaPorNaturezaEFonte(Indice& x, const LinhaDotacaoLOA& d, const QString& parcela)
{
    // Reduced before the key is built, so the row, its description and its sum all refer to the
    // same level of the nature.
    const QString nat = x.natureza(d.NDESP);
    auto& l = x.linha(QStringLiteral("0002"), nat + u'|' + d.FONTE + u'|' + parcela, [&](LinhasRel01::Linha& l) {
        l[QStringLiteral("REFERENCIA1")] = nat;
        l[QStringLiteral("FONTE")] = d.FONTE;
        l[QStringLiteral("DESC0")] = descricaoOuAviso(x.naturezaDesc(), nat).left(50);
        l[QStringLiteral("DESC1")] = descricaoOuAviso(x.fonteDesc(), d.FONTE).left(50);
        if (!parcela.isEmpty())
            l[QStringLiteral("DESC3")] = parcela;
    });
    LinhasRel01::somar(l, kValor1, d.VL_PROPOSTA);
}

void despesaPorFonte(Indice& x, const LinhaDotacaoLOA& d, const QString& sufixo)
{
    auto& l = x.linha(QStringLiteral("0002"), d.FONTE, [&](LinhasRel01::Linha& l) {
        l[QStringLiteral("FONTE")] = d.FONTE;
        // The suffix is joined before the cut, so the text with its suffix stays within 50
        // characters.
        l[QStringLiteral("DESC0")] = (descricaoOuAviso(x.fonteDesc(), d.FONTE) + sufixo).left(50);
    });
    LinhasRel01::somar(l, kValor1, d.VL_PROPOSTA);
}

// Receives the database and the request beside the Indice because it reads its expense through
// lerGruposLOA, which Indice does not wrap.
void pessoal(Indice& x, const PedidoEmissaoLOA& p, db::Database& banco)
{
    for (const LinhaReceitaLOA& r : x.receitas()) {
        // Branch 12 is excluded first, since the prefix "1" would otherwise let it in.
        if (r.CODIGO.startsWith(QLatin1String("12")) || !comecaCom(r.CODIGO, {"1", "9"}))
            continue;
        // Revenue is gathered by the first two digits: a code that begins with 1113 goes to the
        // row 1100000000.
        const QString k = r.CODIGO.left(2) + QStringLiteral("00000000");
        auto& l = x.linha(QStringLiteral("0001"), k, [&](LinhasRel01::Linha& l) {
            l[QStringLiteral("REFERENCIA1")] = k;
            l[QStringLiteral("DESC0")] = descricaoOuAviso(x.receitaDesc(), k).left(50);
        });
        // One signed column here, unlike receitaPorCodigo: 1000 of revenue and a deduction of 200
        // in the same group leave 800.
        LinhasRel01::somar(l, kValor1, r.receita() ? r.VL_PROPOSTA : -r.VL_PROPOSTA);
    }
    for (const LinhaDotacaoLOA& g : lerGruposLOA(banco, p.anoLOA, p.escopo, "NDESP")) {
        // Digits five and six hold the element: 3190110000 gives "11" and is kept, 3190910000
        // gives "91" and is skipped.
        if (!g.NDESP.startsWith(QLatin1String("31")) || umDe(g.NDESP.mid(4, 2), {"01", "03", "05", "91", "92", "94"}))
            continue;
        auto& l = x.linha(QStringLiteral("0002"), g.NDESP, [&](LinhasRel01::Linha& l) {
            l[QStringLiteral("REFERENCIA1")] = g.NDESP;
            l[QStringLiteral("DESC0")] = descricaoOuAviso(x.naturezaDesc(), g.NDESP).left(50);
        });
        LinhasRel01::somar(l, kValor1, g.VL_PROPOSTA);
    }
}

// Takes all of function 12 on the expense side, without the subfunction and source limits that mde
// applies.
void educacao(Indice& x)
{
    for (const LinhaReceitaLOA& r : x.receitas())
        if (receitaEducacao(r, x.de2022()))
            receitaPorCodigo(x, r);
    for (const LinhaDotacaoLOA& d : x.dotacoes("NDESP, FONTE"))
        if (d.FUNCAO == QLatin1String("12"))
            despesaPorNaturezaEFonte(x, d, {});
}

void fundeb(Indice& x)
{
    for (const LinhaReceitaLOA& r : x.receitas()) {
        if (!receitaFundeb(r, x.de2022()))
            continue;
        auto& l = x.linha(QStringLiteral("0001"), r.CODIGO, [&](LinhasRel01::Linha& l) {
            l[QStringLiteral("REFERENCIA1")] = r.CODIGO;
            // A filler as wide as the source codes of the coding in use.
            l[QStringLiteral("FONTE")] = x.de2022() ? QStringLiteral("000") : QStringLiteral("00");
            l[QStringLiteral("DESC0")] = descricaoOuAviso(x.receitaDesc(), r.CODIGO).left(50);
        });
        LinhasRel01::somar(l, kValor1, r.VL_PROPOSTA); // every line added, whatever its kind
    }
    for (const LinhaDotacaoLOA& d : x.dotacoes("FONTE, NDESP")) {
        if (d.FUNCAO != QLatin1String("12"))
            continue;
        if (x.de2022()) {
            // ESPECIALIDADE 3 goes to the 70% share and any other value to the 30% share. The
            // share is part of the key, so one nature and source can give two rows.
            if (umDe(d.FONTE, {"540", "541", "542", "543"}))
                despesaPorNaturezaEFonte(x, d, d.ESPECIALIDADE == 3 ? kFundeb70 : kFundeb30);
        } else if (umDe(d.FONTE, {"18", "19", "112", "113", "114", "115"})) {
            // The earlier coding has no split by share, so the rows differ by nature and source
            // alone.
            despesaPorNaturezaEFonte(x, d, {});
        }
    }
}

void legislativo(Indice& x)
{
    for (const LinhaReceitaLOA& r : x.receitas()) {
        if (!receitaLegislativo(r))
            continue;
        auto& l = x.linha(QStringLiteral("0001"), r.CODIGO, [&](LinhasRel01::Linha& l) {
            l[QStringLiteral("REFERENCIA1")] = r.CODIGO;
            l[QStringLiteral("DESC0")] = descricaoOuAviso(x.receitaDesc(), r.CODIGO).left(50);
        });
        LinhasRel01::somar(l, kValor1, r.VL_PROPOSTA);
    }
    for (const LinhaDotacaoLOA& d : x.dotacoes("NDESP")) {
        const QString elemento = d.NDESP.mid(4, 2);
        // Element 13 passes only under 319013 and 319113: 3190130000 is kept, while 3171130000 is
        // skipped although it also begins with 31.
        if (d.FUNCAO != QLatin1String("01") || !d.NDESP.startsWith(QLatin1String("31")) ||
            umDe(elemento, {"91", "92", "94"}) ||
            (elemento == QLatin1String("13") && !umDe(d.NDESP.left(6), {"319013", "319113"})))
            continue;
        // The row shows the organ of the first appropriation of its nature.
        auto& l = x.linha(QStringLiteral("0002"), d.NDESP, [&](LinhasRel01::Linha& l) {
            l[QStringLiteral("REFERENCIA1")] = d.NDESP;
            l[QStringLiteral("ORGAO")] = d.ORGAO;
            l[QStringLiteral("DESC0")] = descricaoOuAviso(x.naturezaDesc(), d.NDESP).left(50);
            l[QStringLiteral("DESC1")] = descricaoOuAviso(x.orgaoDesc(), d.ORGAO).left(50);
        });
        LinhasRel01::somar(l, kValor1, d.VL_PROPOSTA);
    }
}

// Shares the revenue base of educacao, but sums the expense by source and narrows it through
// despesaMDE.
void mde(Indice& x)
{
    for (const LinhaReceitaLOA& r : x.receitas())
        if (receitaEducacao(r, x.de2022()))
            receitaPorCodigo(x, r);
    for (const LinhaDotacaoLOA& d : x.dotacoes("FONTE"))
        if (despesaMDE(d, x.de2022()))
            despesaPorFonte(x, d, {});
}

void saude(Indice& x)
{
    for (const LinhaReceitaLOA& r : x.receitas())
        if (receitaSaude(r, x.de2022()))
            LinhasRel01::somar(x.linhaPorCodigo(r), kValor1, r.VL_PROPOSTA);
    for (const LinhaDotacaoLOA& d : x.dotacoes("FONTE"))
        if (despesaSaude(d, x.de2022()))
            despesaPorFonte(x, d, QStringLiteral(" (ASPS)"));
}

} // namespace

// The request is only read. An unknown code returns before gravar, so no stored rows are touched
// for it.
void gerarIndiceLOA(db::Database& banco, const QString& rel, const PedidoEmissaoLOA& pedido)
{
    Indice x(banco, pedido);
    if (rel == QLatin1String("122"))
        pessoal(x, pedido, banco);
    else if (rel == QLatin1String("124"))
        educacao(x);
    else if (rel == QLatin1String("125"))
        fundeb(x);
    else if (rel == QLatin1String("126"))
        legislativo(x);
    else if (rel == QLatin1String("L17"))
        mde(x);
    else if (rel == QLatin1String("L18"))
        saude(x);
    else
        return;
    x.gravar(rel);
}

} // namespace tavrin

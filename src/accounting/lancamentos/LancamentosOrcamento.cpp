/*
 * Turns the plan, the budget law and the credit changes into journal pairs on fixed accounts. Each
 * generator walks its source rows, opens a document, builds the shared columns with parAbertura
 * (opening lines) or parDeCredito (credit changes) and hands them to escrever, which fills both
 * sides and passes the pair to g.escritor. The document has to be opened before the pairs that
 * belong to it. A revenue without its code, or a decree or reallocation of unknown type, throws
 * before any pair of that row is written.
 */
#include "accounting/lancamentos/LancamentosOrcamento.h"

#include "accounting/lancamentos/EscritorLancamentos.h"
#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"

#include <array>
#include <optional>

namespace tavrin {

namespace {

const QString kHistoricoPPA = QStringLiteral("PPA - Lançamento de Abertura do Exercício.");
const QString kHistoricoLOA = QStringLiteral("LOA - Lançamento de Abertura do Exercício.");

// The columns every opening line of the plan and the law shares.
ParLancamento parAbertura(const GeracaoMes& g, const UnidadeLancamento& u)
{
    ParLancamento p;
    // The date does not depend on g.mmaa, and neither opening generator tests the month. The
    // caller must therefore run them for January only, or the same 1 January lines would be
    // written again.
    p.data = QDate(g.ano(), 1, 1);
    p.tpMovimento = 1;
    p.undGestora = u.undGestora;
    p.msc.PO = u.mscPo;
    return p;
}

// The columns of a credit change's lines (decree or reallocation).
ParLancamento parDeCredito(const QDate& data, const QString& funcao, const QString& subfuncao, const QString& ndesp,
                           const QString& fonte, const UnidadeLancamento& u)
{
    // With NDESP 33903014, FONTE 500, FUNCAO 10 and SUBFUNCAO 301 the columns become ND 33903000,
    // FR 1500 and FS 10301. Unlike parAbertura, tpMovimento keeps its default here.
    ParLancamento p;
    p.data = data;
    p.undGestora = u.undGestora;
    p.msc.PO = u.mscPo;
    p.msc.FR = u'1' + fonte;
    p.msc.ND = ndesp.left(6) + QStringLiteral("00");
    p.msc.FS = funcao + subfuncao;
    return p;
}

// Overwrites only the sides and the amount of p, so a caller can write several pairs in a row with
// the same date, unit and classification. History and reference are the same on both lines.
void escrever(GeracaoMes& g, ParLancamento& p, const QString& debito, const QString& credito, const QString& historico,
              const QString& referencia, Currency valor)
{
    p.debito = LadoPar::de(debito, historico, referencia);
    p.credito = LadoPar::de(credito, historico, referencia);
    p.valor = valor;
    g.escritor.escreverPar(p);
}

// One row per decree type. The history is a prefix: the decree's number and year are appended to
// it, which is why each text ends in a colon and a space.
struct ContasDecreto {
    const char* tipo;
    const char* debito;
    const char* credito;
    const char* historico;
};
// The three opening types credit 622110000 and differ in the debit. The annulment debits that same
// account, taking the amount back out of it.
const std::array<ContasDecreto, 4> kDecretos{{
    {"S", "522120100", "622110000", "Abertura de Crédito Suplementar - DECRETO: "},
    {"E", "522120201", "622110000", "Abertura de Crédito Especial - DECRETO: "},
    {"X", "522120301", "622110000", "Abertura de Crédito Extraordinário - DECRETO: "},
    {"A", "622110000", "522190400", "Anulação de Dotação para Cobertura de Crédito - DECRETO: "},
}};

// The funding of an opened credit, one pair per amount above zero.
struct FonteCredito {
    // A pointer to member, so one loop can read the four funding columns of a decree as
    // d.*f.valor. A new funding column needs only a row in the table below.
    Currency DecretoFonte::*valor;
    const char* debito;
    const char* historico;
};
const std::array<FonteCredito, 4> kFontesCredito{{
    {&DecretoFonte::VALOR_SF, "522130100", "Abertura de Crédito por Superáviti Financeiro - DECRETO: "},
    {&DecretoFonte::VALOR_EA, "522130200", "Abertura de Crédito por Excesso de Arrecadação - DECRETO: "},
    {&DecretoFonte::VALOR_AD, "522130300", "Abertura de Crédito por Anulação de Dotação - DECRETO: "},
    {&DecretoFonte::VALOR_OC, "522130400", "Abertura de Crédito por Operação de Crédito - DECRETO: "},
}};
// The credit side of every funding pair, for decrees and for supplementary letters alike.
const QString kContaFonteCredito = QStringLiteral("522139900");

// The histories in the tables hold accented letters, which take two bytes each in UTF-8. Reading
// them as Latin-1 would turn each into two wrong characters.
QString texto(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

void registrarAberturaPPA(GeracaoMes& g, const UnidadeLancamento& u, const QString& debito, const QString& credito,
                          Currency valor)
{
    ParLancamento p = parAbertura(g, u);
    escrever(g, p, debito, credito, kHistoricoPPA, {}, valor);
}

void registrarFonteCreditoDecreto(GeracaoMes& g, const DecretoFonte& d, const UnidadeLancamento& u,
                                  const QString& debito, const QString& credito, const QString& historico,
                                  const QString& referencia, Currency valor)
{
    ParLancamento p = parDeCredito(d.DATA, d.FUNCAO, d.SUBFUNCAO, d.NDESP, d.FONTE, u);
    escrever(g, p, debito, credito, historico, referencia, valor);
}

void gerarLancamentosPPA(GeracaoMes& g)
{
    // Each amount moves along a chain of two pairs. For 1000, the first debits 511100000 and
    // credits 611100000, the second debits 611100000 and credits 611200000. The middle account
    // ends level and the amount rests in the last one.
    const QString plano = QStringLiteral("511100000"), previsto = QStringLiteral("611100000"),
                  aprovado = QStringLiteral("611200000");
    for (const TotalPPAFonte& t : g.fontes.totaisPPA) {
        // Looked up at the first amount that is not zero and kept for the other years, so a total
        // with four zeros needs no unit for its ORGAO.
        std::optional<UnidadeLancamento> u;
        // Index 0 to 3 stands for the columns VL_ANO_01 to VL_ANO_04. Each non-zero year gets its
        // own document, yet all of them are dated 1 January of g.ano().
        for (int k = 0; k < 4; ++k) {
            const Currency valor = t.VL_ANO[std::size_t(k)];
            if (valor.isZero())
                continue;
            g.escritor.novoDocumento(QStringLiteral("DESPESA PROGRAMA ") + t.PROGRAMA + QStringLiteral(" ACAO ") +
                                     t.ACAO + QStringLiteral(" VL_ANO_0") + QString::number(k + 1));
            if (!u)
                u = g.fontes.unidadeDoOrgao(t.ORGAO);
            registrarAberturaPPA(g, *u, plano, previsto, valor);
            registrarAberturaPPA(g, *u, previsto, aprovado, valor);
        }
    }
}

void gerarLancamentosLOA(GeracaoMes& g)
{
    // The budget law's rows are picked by the year alone, such as "2024", where decrees and
    // reallocations use g.mmaa.
    const QString ano = QString::number(g.ano());
    for (const PrevisaoReceitaFonte& r : FontesLancamentos::doMes(g.fontes.receitasLOA, ano)) {
        g.escritor.novoDocumento(QStringLiteral("TBLOARECEITA CODIGO ") + r.CODIGO + QStringLiteral(" FONTE ") +
                                 r.FONTE + QStringLiteral(" UND_GESTORA ") + r.UND_GESTORA +
                                 QStringLiteral(" TIPO_LANC ") + QString::number(r.TIPO_LANC));
        ParLancamento p = parAbertura(g, g.fontes.unidade(r.UND_GESTORA));
        if (!r.CODIGOSTN)
            throw FalhaLancamento(QStringLiteral("receita ") + r.CODIGO.trimmed() +
                                  QStringLiteral(" não encontrada na tabela de receitas (versão ") +
                                  QString::number(r.VERSAO_REC) + u')');
        // The check above guarantees a value here. The code fills the NR column of both pairs, but
        // is the reference of the second pair only.
        const QString& natureza = *r.CODIGOSTN;
        p.msc.FR = u'1' + r.FONTE;
        p.msc.NR = natureza;
        // A deduction is forecast as a negative amount; its lines carry it positive.
        const Currency valor = r.VL_LEIATUAL.abs();
        // TIPO_LANC alone decides the direction, because the sign is already gone. Type 1 debits
        // 512110000 and credits 612100000. Any other type exchanges them, so a deduction of -200
        // debits 612100000 and credits 512110000 with 200.
        if (r.TIPO_LANC == 1) {
            escrever(g, p, QStringLiteral("512110000"), QStringLiteral("612100000"), kHistoricoLOA, {}, valor);
            escrever(g, p, QStringLiteral("521110000"), QStringLiteral("621100000"), kHistoricoLOA, natureza, valor);
        } else {
            escrever(g, p, QStringLiteral("612100000"), QStringLiteral("512110000"), kHistoricoLOA, {}, valor);
            // The second pair is not a plain exchange of the forecast's: the credit goes to a
            // deduction account instead of 521110000, and which one depends on whether the revenue
            // code starts with 13.
            escrever(g, p, QStringLiteral("621100000"),
                     natureza.startsWith(QStringLiteral("13")) ? QStringLiteral("521129900")
                                                               : QStringLiteral("521120101"),
                     kHistoricoLOA, natureza, valor);
        }
    }
    for (const DotacaoLOAFonte& d : FontesLancamentos::doMes(g.fontes.dotacoesLOA, ano)) {
        g.escritor.novoDocumento(QStringLiteral("TBLOADESPESAS ORGAO ") + d.ORGAO + QStringLiteral(" FUNCAO ") +
                                 d.FUNCAO + QStringLiteral(" SUBFUNCAO ") + d.SUBFUNCAO + QStringLiteral(" PROGRAMA ") +
                                 d.PROGRAMA + QStringLiteral(" ACAO ") + d.ACAO + QStringLiteral(" NDESP ") + d.NDESP +
                                 QStringLiteral(" FONTE ") + d.FONTE);
        ParLancamento p = parAbertura(g, g.fontes.unidadeDoOrgao(d.ORGAO));
        // The same FR, ND and FS rules as parDeCredito, repeated here because these lines start
        // from parAbertura and must keep its opening columns.
        p.msc.FR = u'1' + d.FONTE;
        p.msc.ND = d.NDESP.left(6) + QStringLiteral("00");
        p.msc.FS = d.FUNCAO + d.SUBFUNCAO;
        // An appropriation keeps its sign.
        escrever(g, p, QStringLiteral("512210000"), QStringLiteral("612200000"), kHistoricoLOA, {}, d.VL_LEIATUAL);
        escrever(g, p, QStringLiteral("522110100"), QStringLiteral("622110000"), kHistoricoLOA, d.NDESP.left(6),
                 d.VL_LEIATUAL);
    }
}

void gerarLancamentosDecretos(GeracaoMes& g)
{
    for (const DecretoFonte& d : FontesLancamentos::doMes(g.fontes.decretos, g.mmaa)) {
        g.escritor.novoDocumento(QStringLiteral("TBDECRETO NUMERO ") + d.NUMERO + QStringLiteral(" ANO ") + d.ANO +
                                 QStringLiteral(" ORGAO ") + d.ORGAO + QStringLiteral(" NDESP ") + d.NDESP +
                                 QStringLiteral(" FONTE ") + d.FONTE);
        const UnidadeLancamento u = g.fontes.unidadeDoOrgao(d.ORGAO);
        const ContasDecreto* contas = nullptr;
        // The types in the table are distinct, so at most one row matches. The pointer stays null
        // for an unknown type, which stops the run below.
        for (const ContasDecreto& c : kDecretos)
            if (d.TIPO == QLatin1String(c.tipo))
                contas = &c;
        if (!contas)
            throw FalhaLancamento(QStringLiteral("decreto de TIPO \"") + d.TIPO +
                                  QStringLiteral("\", que não é S, E, X nem A"));
        // Joined without a separator: number 12 of 2024 reads 122024 in the history.
        const QString numero = d.NUMERO + d.ANO;
        registrarFonteCreditoDecreto(g, d, u, texto(contas->debito), texto(contas->credito),
                                     texto(contas->historico) + numero, d.NDESP.left(6), d.VALOR);
        // An annulment only gives its credit away: it has no funding.
        if (d.TIPO == u"A")
            continue;
        // A credit of 1000 funded with VALOR_SF 300 and VALOR_AD 700 posts three pairs: 1000 for
        // the opening above, then 300 and 700 here. Zero and negative columns are skipped.
        for (const FonteCredito& f : kFontesCredito)
            if (d.*f.valor > Currency())
                registrarFonteCreditoDecreto(g, d, u, texto(f.debito), kContaFonteCredito, texto(f.historico) + numero,
                                             {}, d.*f.valor);
    }
}

void gerarLancamentosCreditosOficio(GeracaoMes& g)
{
    for (const RemanejamentoFonte& r : FontesLancamentos::doMes(g.fontes.remanejamentos, g.mmaa)) {
        g.escritor.novoDocumento(QStringLiteral("TBREMANEJAMENTO CODIGO ") + QString::number(r.CODIGO) +
                                 QStringLiteral(" TIPO ") + r.TIPO);
        // Built once per row and shared by both pairs of a supplementary letter.
        ParLancamento p =
            parDeCredito(r.DATA, r.FUNCAO, r.SUBFUNCAO, r.NDESP, r.FONTE, g.fontes.unidadeDoOrgao(r.ORGAO));
        const QString oficio = r.OFICIO + r.ANO;
        const QString dotacao = r.NDESP.left(6);
        if (r.TIPO == u"S") {
            escrever(g, p, QStringLiteral("522120100"), QStringLiteral("622110000"),
                     QStringLiteral("Abertura de Crédito Suplementar - OFICIO: ") + oficio, dotacao, r.VALOR);
            // A reallocation has no funding columns, so its whole VALOR is posted as funded by
            // annulment, on the same account a decree uses for VALOR_AD.
            escrever(g, p, QStringLiteral("522130300"), kContaFonteCredito,
                     QStringLiteral("Abertura de Crédito por Anulação de Dotação - OFICIO: ") + oficio, {}, r.VALOR);
        } else if (r.TIPO == u"A") {
            // The same accounts as a decree of type A, and likewise no funding pair.
            escrever(g, p, QStringLiteral("622110000"), QStringLiteral("522190400"),
                     QStringLiteral("Anulação de Dotação para Cobertura de Crédito - OFICIO: ") + oficio, dotacao,
                     r.VALOR);
        } else {
            throw FalhaLancamento(QStringLiteral("remanejamento de TIPO \"") + r.TIPO +
                                  QStringLiteral("\", que não é S nem A"));
        }
    }
}

} // namespace tavrin

#include "exports/siconfi/PreenchimentoDCA.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Query.h"
#include "exports/siconfi/MapasDCA.h"
#include "office/PlanilhaEditavel.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <exception>
#include <map>

namespace tavrin {

namespace {

// The journal lines up to the competência (the text comparison of MMAA,
// opening month 00 included), by the first seven characters of the account
// (the longest prefix any row names), the side and the MSC attribute.
// The variações leave out the closing entries; a line without history is
// no closing entry and counts.
const QString kSqlSaldosHI = QStringLiteral(R"(
select substring(CONTABIL from 1 for 7), DC, sum(VALOR) soma_valor
  from TBLANCONTABIL
 where MMAA <= :competencia and DC in (1, 2) and substring(CONTABIL from 1 for 1) in ('3', '4')
   and (HISTORICO is null or substring(HISTORICO from 1 for 5) <> 'Encer')
 group by 1, 2)");
const QString kSqlSaldosAB = QStringLiteral(R"(
select substring(CONTABIL from 1 for 7), DC, MSC_FP, sum(VALOR) soma_valor
  from TBLANCONTABIL
 where MMAA <= :competencia and DC in (1, 2) and substring(CONTABIL from 1 for 1) in ('1', '2', '6', '8')
 group by 1, 2, 3)");

struct Lados {
    Currency debito, credito;
};

// The sums of one sheet, read in one grouped pass.
class SaldosDiario {
public:
    SaldosDiario(db::Database& banco, db::Transaction& t, const QString& sql, const QString& competencia)
    {
        db::Query q(banco, &t);
        q.setSql(sql);
        q.bind(QStringLiteral("competencia"), competencia);
        q.open();
        for (; !q.eof(); q.next()) {
            const QString conta = q.field(0).asString();
            const bool debito = q.field(1).asInt() == 1;
            // The balance sheet's pass also has the MSC attribute before the sum.
            const int ultima = int(q.columns().size()) - 1;
            const QString msc = ultima == 3 ? q.field(2).asString() : QString();
            const Currency valor = q.field(ultima).asCurrency();
            somar(todas_[conta], debito, valor);
            if (msc == u"1" || msc == u"2")
                somar(porMsc_[{conta, msc.front()}], debito, valor);
        }
    }

    // Debits minus credits of the accounts beginning with `prefixo`.
    Currency devedor(const QString& prefixo) const
    {
        Currency s;
        for (auto it = todas_.lower_bound(prefixo); it != todas_.end() && it->first.startsWith(prefixo); ++it)
            s += it->second.debito - it->second.credito;
        return s;
    }

    // One financeiro/permanente cell.
    Currency bloco(const CelulaBlocoDCA& b) const
    {
        const QStringList& fora = b.ativo ? exclusoesAtivoDCA() : exclusoesPassivoDCA();
        Currency s;
        for (const auto& [chave, lados] : porMsc_) {
            const auto& [conta, msc] = chave;
            if (msc != b.msc || (b.comExclusoes && fora.contains(conta.left(5))))
                continue;
            for (const QString& g : b.grupos)
                if (conta.startsWith(g))
                    s += lados.debito - lados.credito;
        }
        return b.ativo ? s : -s;
    }

    // The accounts of `classes` with a balance that no prefix of `contas`
    // takes, each with its balance as the sheet would show it.
    std::vector<std::pair<QString, Currency>> semPrefixo(const std::vector<ContaDCA>& contas, QStringView classes) const
    {
        std::vector<std::pair<QString, Currency>> r;
        for (const auto& par : todas_) {
            const QString& conta = par.first;
            const Lados& lados = par.second;
            if (conta.isEmpty() || !classes.contains(conta.front()))
                continue;
            if (std::any_of(contas.begin(), contas.end(),
                            [&](const ContaDCA& c) { return conta.startsWith(c.prefixo); }))
                continue;
            const Currency devedor = lados.debito - lados.credito;
            const Currency valor = conta.front() == u'1' || conta.front() == u'3' ? devedor : -devedor;
            if (!valor.isZero())
                r.emplace_back(conta, valor);
        }
        return r;
    }

private:
    static void somar(Lados& l, bool debito, Currency valor) { (debito ? l.debito : l.credito) += valor; }

    std::map<QString, Lados> todas_;
    std::map<std::pair<QString, QChar>, Lados> porMsc_;
};

// The account rows: class 1 (and 3) as debits minus credits, the others as
// credits minus debits; a zero balance leaves the cell as the workbook has it.
// An account of the sheet's `classes` that the year's map has no prefix for
// (the chart moves on faster than the workbook) is named with its balance, so
// no amount of the trial balance leaves the sheet unsaid.
void preencherContas(ContextoDCA& c, const QString& folha, const std::vector<ContaDCA>& contas,
                     const SaldosDiario& saldos, QStringView classes)
{
    QStringList foraDoMapa;
    for (const auto& [conta, valor] : saldos.semPrefixo(contas, classes))
        foraDoMapa << QStringLiteral("%1 (%2)").arg(conta, valor.format());
    if (!foraDoMapa.isEmpty())
        c.avisos << kMsgDCAContasForaDoMapa.arg(folha).arg(c.ano.ano).arg(foraDoMapa.join(QStringLiteral("; ")));
    for (const ContaDCA& conta : contas) {
        const Currency devedor = saldos.devedor(conta.prefixo);
        const QChar classe = conta.prefixo.front();
        const Currency valor = classe == u'1' || classe == u'3' ? devedor : -devedor;
        if (valor.isZero())
            continue;
        if (conta.linha == 0)
            c.avisos << kMsgDCAContaSemLinha.arg(conta.prefixo, valor.format(), folha).arg(c.ano.ano);
        else
            c.planilha.escreverNumero(folha, conta.linha, kColunaValorDCA, valor);
    }
}

bool PreencherDCA_AnexoI_HI(ContextoDCA& c)
{
    try {
        const SaldosDiario saldos(c.banco, c.t, kSqlSaldosHI, c.competencia);
        preencherContas(c, kFolhaDCA_HI, c.ano.contasHI, saldos, u"34");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool PreencherDCA_AnexoI_AB(ContextoDCA& c)
{
    try {
        const SaldosDiario saldos(c.banco, c.t, kSqlSaldosAB, c.competencia);
        preencherContas(c, kFolhaDCA_AB, c.ano.contasAB, saldos, u"12");
        for (const CelulaBlocoDCA& b : c.ano.bloco)
            c.planilha.escreverNumero(kFolhaDCA_AB, b.linha, kColunaValorDCA, saldos.bloco(b));
        // The period's result as the variações sheet computes it now, 0 when
        // that sheet is missing or its cell holds no number.
        Currency resultado;
        try {
            c.planilha.recalcular(folhasDCA());
            resultado =
                c.planilha.lerNumero(kFolhaDCA_HI, c.ano.linhaResultadoHI, kColunaValorDCA).value_or(Currency());
        } catch (const std::exception&) {
            resultado = Currency();
        }
        c.planilha.escreverNumero(kFolhaDCA_AB, c.ano.linhaResultadoAB, kColunaValorDCA, resultado);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A writer's work: false when anything failed on the way, the cells
// written before it kept.
template <typename Trabalho>
bool semFalha(Trabalho&& trabalho)
{
    try {
        trabalho();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The budget revenue up to the competência, net of its reversals, by the
// STN code (edition VersaoReceita) of its revenue code and the kind of the
// movement: 1 gross, 3 FUNDEB deduction, 4 and 5 other deductions.
const QString kSqlReceitasC = QStringLiteral(R"(
select r.CODIGOSTN, c.TIPO_LAN_REC, sum(c.SOMA) soma_valor
  from (select CODRECEITA, TIPO_LAN_REC, sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end) SOMA
          from TBCAIXA
         where RD = 1 and OE = 1 and TPLANCAMENTO in (1, 2) and TIPO_LAN_REC in (1, 3, 4, 5)
           and MMAA <= :competencia
         group by 1, 2) c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 group by 1, 2)");

// The expense of the year database, every month, by a key of its
// commitment (%1, on the alias e): committed (commitments less
// annulments), liquidated (liquidations less reversals) and paid (gross
// payments less reversals).
const QString kSqlDespesas = QStringLiteral(R"(
select %1, 0, sum(e.VALOR) from TBEMPENHO e group by 1
union all
select %1, 0, -sum(x.VALOR) from TBESTORNOEMP x join TBEMPENHO e on e.NEMP = x.EMPENHO group by 1
union all
select %1, 1, sum(x.VALOR) from TBLIQUIDACAO x join TBEMPENHO e on e.NEMP = x.EMPENHO group by 1
union all
select %1, 1, -sum(x.VALOR) from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO group by 1
union all
select %1, 2, sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end)
  from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)
 group by 1)");

// The restos a pagar by a key of their inscription (%1, on the alias e):
// não processados inscribed before the previous year and in it (%2: the
// condition on negative amounts), liquidated, paid, cancelled; processados
// inscribed before the previous year and in it, paid, cancelled. The
// movements reach their resto by its number and year.
const QString kSqlRestos = QStringLiteral(R"(
select %1, 0, sum(e.VALOR_RP_NP) from TBRESTOSAPG e where e.ANO < :anterior %2 group by 1
union all
select %1, 1, sum(e.VALOR_RP_NP) from TBRESTOSAPG e where e.ANO = :anterior %2 group by 1
union all
select %1, 2, sum(x.VALOR) from TBLIQUIDACAO_RP x join TBRESTOSAPG e on e.NEMP = x.EMPENHO and e.ANO = x.ANO
 group by 1
union all
select %1, 3, sum(case when c.TPLANCAMENTO = 1 then c.VL_PG_RPNP else -c.VL_PG_RPNP end)
  from TBCAIXA c join TBRESTOSAPG e on e.NEMP = c.NEMP_RP and e.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2)
 group by 1
union all
select %1, 4, sum(x.VALOR) from TBCANCEL_RESTOS x join TBRESTOSAPG e on e.NEMP = x.NEMP and e.ANO = x.ANO
 where x.LIQUIDADO = 'N' group by 1
union all
select %1, 5, sum(e.VALOR_RP_P) from TBRESTOSAPG e where e.ANO < :anterior group by 1
union all
select %1, 6, sum(e.VALOR_RP_P) from TBRESTOSAPG e where e.ANO = :anterior group by 1
union all
select %1, 7, sum(case when c.TPLANCAMENTO = 1 then c.VL_PG_RPP else -c.VL_PG_RPP end)
  from TBCAIXA c join TBRESTOSAPG e on e.NEMP = c.NEMP_RP and e.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO in (1, 2)
 group by 1
union all
select %1, 8, sum(x.VALOR) from TBCANCEL_RESTOS x join TBRESTOSAPG e on e.NEMP = x.NEMP and e.ANO = x.ANO
 where x.LIQUIDADO = 'S' group by 1)");
// 2019 on leave negative não processados out of their inscription.
const QString kSemNegativos = QStringLiteral("and e.VALOR_RP_NP > 0");

// The keys: the natureza, or modalidade 91 ("I") apart from the função and
// subfunção of the rest ("N" + função + subfunção).
const QString kChaveNatureza = QStringLiteral("e.NDESP");
const QString kChaveFuncao =
    QStringLiteral("case when substring(e.NDESP from 3 for 2) = '91' then 'I' else 'N' || e.FUNCAO || e.SUBFUNCAO end");

// Sums by a code and a column, read in one grouped pass and added up by
// the leading characters of the code.
template <size_t N>
class SomasPorCodigo {
public:
    // `coluna` maps the second field of a row to its column (-1: none).
    SomasPorCodigo(db::Database& banco, db::Transaction& t, const QString& sql, const db::Params& params,
                   int (*coluna)(int))
    {
        db::Query q(banco, &t);
        q.setSql(sql);
        q.bind(params);
        q.open();
        for (; !q.eof(); q.next()) {
            const int i = coluna(q.field(1).asInt());
            if (i >= 0 && size_t(i) < N)
                somas_[q.field(0).asString().trimmed()][size_t(i)] += q.field(2).asCurrency();
        }
    }

    // The codes beginning with `p` (and, given `aceita`, accepted by it).
    std::array<Currency, N> prefixo(const QString& p, const std::function<bool(const QString&)>& aceita = {}) const
    {
        std::array<Currency, N> s{};
        for (auto it = somas_.lower_bound(p); it != somas_.end() && it->first.startsWith(p); ++it)
            if (!aceita || aceita(it->first))
                for (size_t i = 0; i < N; ++i)
                    s[i] += it->second[i];
        return s;
    }

    // One row of the função sheets.
    std::array<Currency, N> funcao(const LinhaFuncaoDCA& l) const
    {
        if (l.intra)
            return prefixo(QStringLiteral("I"));
        if (!l.subfuncao.isEmpty())
            return prefixo(QStringLiteral("N") + l.funcao + l.subfuncao);
        return prefixo(QStringLiteral("N") + l.funcao,
                       [&](const QString& chave) { return !l.excluidas.contains(chave.mid(3)); });
    }

private:
    std::map<QString, std::array<Currency, N>> somas_;
};

// A revenue kind to its slot: gross, FUNDEB, other deductions.
int colunaReceita(int tipo)
{
    switch (tipo) {
    case 1:
        return 0;
    case 3:
        return 1;
    case 4:
    case 5:
        return 2;
    default:
        return -1;
    }
}

int mesmaColuna(int coluna)
{
    return coluna;
}

// A code the year's sheet has no row for is named when it has an amount.
void avisarSemLinha(ContextoDCA& c, const QString& folha, const QString& codigo, Currency valor)
{
    if (!valor.isZero())
        c.avisos << kMsgDCAContaSemLinha.arg(codigo, valor.format(), folha).arg(c.ano.ano);
}

bool PreencherDCA_AnexoI_C(ContextoDCA& c)
{
    return semFalha([&] {
        const SomasPorCodigo<3> somas(
            c.banco, c.t, kSqlReceitasC,
            {{QStringLiteral("competencia"), c.competencia},
             // A session that never chose an edition reads the program's default one.
             {QStringLiteral("versao"),
              ctx().VersaoReceita.isEmpty() ? QString::number(kVersaoReceitaPadrao) : ctx().VersaoReceita}},
            colunaReceita);
        for (const QString& codigo : c.ano.receitasSemLinha)
            avisarSemLinha(c, kFolhaDCA_C, codigo, somas.prefixo(codigo)[0]);
        for (const ContaDCA& r : c.ano.receitas)
            c.planilha.escreverNumero(kFolhaDCA_C, r.linha, kColunaReceitaBrutaDCA, somas.prefixo(r.prefixo)[0]);
        for (const ContaDCA& r : c.ano.deducoesOutras)
            c.planilha.escreverNumero(kFolhaDCA_C, r.linha, kColunaOutrasDeducoesDCA, somas.prefixo(r.prefixo)[2]);
        for (const ContaDCA& r : c.ano.deducoesFundeb)
            c.planilha.escreverNumero(kFolhaDCA_C, r.linha, kColunaDeducaoFundebDCA, somas.prefixo(r.prefixo)[1]);
    });
}

// Committed, liquidated, paid and the restos a pagar to inscribe: não
// processados and processados only when less was paid than committed,
// negatives included.
std::array<Currency, 5> colunasDespesa(const std::array<Currency, 3>& somas)
{
    const auto [empenhado, liquidado, pago] = somas;
    if (pago < empenhado)
        return {empenhado, liquidado, pago, empenhado - liquidado, liquidado - pago};
    return {empenhado, liquidado, pago, Currency(), Currency()};
}

// The amount a code without a row is named with: its first column that
// holds one.
template <size_t N>
Currency primeiroValor(const std::array<Currency, N>& v)
{
    const auto it = std::find_if(v.begin(), v.end(), [](const Currency& x) { return !x.isZero(); });
    return it == v.end() ? Currency() : *it;
}

// The row's amounts from column 2 on.
template <size_t N>
void escreverColunas(ContextoDCA& c, const QString& folha, int linha, const std::array<Currency, N>& v)
{
    for (size_t i = 0; i < N; ++i)
        c.planilha.escreverNumero(folha, linha, int(i) + 2, v[i]);
}

// A sheet by natureza: every listed prefix on its row, the row of
// `somada` taking that code's amounts too, the codes without a row named.
template <typename Valores>
void preencherNaturezas(ContextoDCA& c, const QString& folha, const std::vector<ContaDCA>& linhas,
                        const ContaDCA& somada, const Valores& valores)
{
    for (const QString& codigo : c.ano.despesasSemLinha)
        avisarSemLinha(c, folha, codigo, primeiroValor(valores(codigo)));
    for (const ContaDCA& l : linhas) {
        auto v = valores(l.prefixo);
        if (l.linha == somada.linha) {
            const auto outra = valores(somada.prefixo);
            for (size_t i = 0; i < v.size(); ++i)
                v[i] += outra[i];
        }
        escreverColunas(c, folha, l.linha, v);
    }
}

// A sheet by função and subfunção; what função 28 and subfunção 122 hold
// is named, no row taking it.
template <typename Valores>
void preencherFuncoes(ContextoDCA& c, const QString& folha, const Valores& valores)
{
    const LinhaFuncaoDCA semLinha{kFuncaoSemLinhaDCA, kSubfuncaoSemLinhaDCA};
    avisarSemLinha(c, folha, kFuncaoSemLinhaDCA + u'.' + kSubfuncaoSemLinhaDCA, primeiroValor(valores(semLinha)));
    for (const LinhaFuncaoDCA& l : linhasFuncaoDCA())
        escreverColunas(c, folha, l.linha, valores(l));
}

SomasPorCodigo<3> somasDespesa(ContextoDCA& c, const QString& chave)
{
    return SomasPorCodigo<3>(c.banco, c.t, kSqlDespesas.arg(chave), {}, mesmaColuna);
}

SomasPorCodigo<9> somasRestos(ContextoDCA& c, const QString& chave)
{
    const QString sql = kSqlRestos.arg(chave, c.ano.ano >= 2019 ? kSemNegativos : QString());
    return SomasPorCodigo<9>(c.banco, c.t, sql, {{QStringLiteral("anterior"), QString::number(c.ano.ano - 1)}},
                             mesmaColuna);
}

bool PreencherDCA_AnexoI_D(ContextoDCA& c)
{
    return semFalha([&] {
        const SomasPorCodigo<3> somas = somasDespesa(c, kChaveNatureza);
        preencherNaturezas(c, kFolhaDCA_D, c.ano.despesas, c.ano.despesaSomada,
                           [&](const QString& p) { return colunasDespesa(somas.prefixo(p)); });
    });
}

bool PreencherDCA_AnexoI_E(ContextoDCA& c)
{
    return semFalha([&] {
        const SomasPorCodigo<3> somas = somasDespesa(c, kChaveFuncao);
        preencherFuncoes(c, kFolhaDCA_E, [&](const LinhaFuncaoDCA& l) { return colunasDespesa(somas.funcao(l)); });
    });
}

bool PreencherDCA_AnexoI_F(ContextoDCA& c)
{
    return semFalha([&] {
        const SomasPorCodigo<9> somas = somasRestos(c, kChaveNatureza);
        preencherNaturezas(c, kFolhaDCA_F, c.ano.restos, c.ano.restoSomado,
                           [&](const QString& p) { return somas.prefixo(p); });
    });
}

bool PreencherDCA_AnexoI_G(ContextoDCA& c)
{
    return semFalha([&] {
        const SomasPorCodigo<9> somas = somasRestos(c, kChaveFuncao);
        preencherFuncoes(c, kFolhaDCA_G, [&](const LinhaFuncaoDCA& l) { return somas.funcao(l); });
    });
}

// An .xls workbook (Excel 97-2003) is an OLE compound file.
bool formatoXls(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return caminho.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive);
    return f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) ||
           caminho.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive);
}

} // namespace

const std::vector<EscritorDCA>& escritoresDCA()
{
    static const std::vector<EscritorDCA> e{
        {kFolhaDCA_C, PreencherDCA_AnexoI_C},  {kFolhaDCA_D, PreencherDCA_AnexoI_D},
        {kFolhaDCA_E, PreencherDCA_AnexoI_E},  {kFolhaDCA_F, PreencherDCA_AnexoI_F},
        {kFolhaDCA_G, PreencherDCA_AnexoI_G},  {kFolhaDCA_HI, PreencherDCA_AnexoI_HI},
        {kFolhaDCA_AB, PreencherDCA_AnexoI_AB}};
    return e;
}

ResultadoDCA PreencherPlanilhaDCA(db::Database& banco, const QString& competencia, const QString& caminho,
                                  const std::function<void(const QString&)>& antesDeSubstituir)
{
    const AnoDCA* ano = anoDCA(competencia.mid(2, 4).toInt());
    if (!ano)
        throw std::invalid_argument(kMsgDCAExercicio.arg(competencia.mid(2, 4)).toStdString());
    office::PlanilhaEditavel planilha = office::PlanilhaEditavel::abrir(caminho);
    ResultadoDCA r;
    QStringList avisos;
    {
        db::Transaction t(banco, db::TransactionOptions::readOnlySnapshot());
        ContextoDCA c{banco, t, competencia, *ano, planilha, avisos};
        for (const EscritorDCA& e : escritoresDCA())
            if (!e.preencher(c))
                r.erros << kMsgDCAErroFolha.arg(e.folha);
        t.commit();
    }
    r.erros << avisos;
    for (const QString& erro : planilha.recalcular(folhasDCA()))
        r.erros << kMsgDCAFormula.arg(erro);
    planilha.salvar(antesDeSubstituir);
    return r;
}

void executarPlanilhaDCA(db::Database& banco, const QString& competencia, const std::function<void(bool)>& espera)
{
    if (!anoDCA(competencia.mid(2, 4).toInt())) {
        ui().warning(kMsgDCAExercicio.arg(competencia.mid(2, 4)));
        return;
    }
    if (!ui().question(kCaptionSistema, kMsgDCAGerarPrimeiro))
        return;
    ui().showMessage(kMsgDCASelecione);
    const auto arquivo = ui().chooseOpenFile(kMsgDCASelecione, QString(), kFiltroPlanilhaDCA);
    if (!arquivo || arquivo->isEmpty())
        return;
    if (formatoXls(*arquivo)) {
        ui().warning(kMsgDCAFormatoXls.arg(QFileInfo(*arquivo).fileName()));
        return;
    }
    ui().showMessage(kMsgDCAInicio);
    ResultadoDCA r;
    if (espera)
        espera(true);
    try {
        r = PreencherPlanilhaDCA(banco, competencia, *arquivo);
    } catch (const std::exception&) {
        if (espera)
            espera(false);
        ui().showMessage(kMsgDCAFalhou);
        return;
    }
    if (espera)
        espera(false);
    if (!r.erros.isEmpty())
        ui().error(r.erros.join(u'\r'));
    ui().showMessage(kMsgDCAPreenchida);
}

} // namespace tavrin

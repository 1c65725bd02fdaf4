// quadro03, quadro05, quadro06, quadro07, quadro09 and quadro12 of
// contas_anuais.xml. Each reads its rows in a few grouped statements and
// finds every row by its key.
#include "exports/siai/xml/BlocosQuadros.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "fiscal/anexos/AnexoVIII_MDE.h"
#include "fiscal/anexos/AnexoXII_Saude.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "office/DocumentoXML.h"
#include "shell/ConsultasSaldo.h"
#include "statements/balanco/TdmSiai.h"

#include <QDate>
#include <QHash>

#include <map>
#include <tuple>

namespace tavrin {

namespace {

using Linha = std::vector<db::Value>;

// ---- quadro03 ----

// The bank accounts with a number, grouped by it; the resource of an
// account is its lowest TPPAGO.
const QString kSqlContasBancarias = QStringLiteral(R"(
select p.CODIGO, p.BANCO, p.CONTA, p.TIPO_CC,
       (select min(t.TPPAGO) from TBTPPAGO t where t.PCONTAS = p.CODIGO)
  from TBPCONTAS p
 where p.TIPOCONTA = '1' and p.CONTA is not null
 order by p.CONTA, p.TIPO_CC, p.CODIGO)");

// Sub-accounts of these kinds hold the current-account money; higher kinds
// are investments.
constexpr int kUltimoTipoContaCorrente = 2;

// ---- quadro05 ----

// The initial budget of the exercise; the decrees by kind and the
// commitments less their annulments of the whole year database, whatever
// competência they were registered in. Not summed per appropriation: a
// special or extraordinary credit opens an appropriation without a law
// value, and its decree and commitments count all the same.
const QString kSqlTotaisDotacao = QStringLiteral(R"(
select (select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = :ano),
       (select sum(VALOR) from TBDECRETO where TIPO = 'S'),
       (select sum(VALOR) from TBDECRETO where TIPO = 'E'),
       (select sum(VALOR) from TBDECRETO where TIPO = 'X'),
       (select sum(VALOR) from TBDECRETO where TIPO = 'A'),
       (select sum(VALOR) from TBEMPENHO),
       (select sum(VALOR) from TBESTORNOEMP)
  from RDB$DATABASE)");

// ---- quadro06 and quadro07 ----

// The statement rows of the operator, VALOR05 to VALOR07 in the places of
// VALOR01 to VALOR03 of the table reader.
const QString kSqlLinhasRREO = QStringLiteral(R"(
select TIPO, SEQUENCIA, REFERENCIA1, REFERENCIA2, DESC1, VALOR05, VALOR06, VALOR07, null, null
  from TBREL_CONTABIL
 where RELATORIO = :relatorio and OPERADOR = :operador
 order by SEQUENCIA)");
constexpr int kValor05 = 1, kValor06 = 2, kValor07 = 3;

// The payments less reversals, up to the competência, of the health
// commitments (função 10) up to it. A commitment number is its key, so the
// join counts each cash row once; the "+ 0" on both sides keeps the engine
// from looking the commitment up by its key for every cash row of the
// period and has it hash the few health commitments instead.
const QString kSqlPagoSaude = QStringLiteral(R"(
select sum(case when c.TPLANCAMENTO = 1 then c.VL_EMP when c.TPLANCAMENTO = 2 then -c.VL_EMP else 0 end)
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP + 0 = c.NEMP + 0
 where c.MMAA <= :competencia and c.RD = 2 and c.OE = 1
   and e.MMAA <= :competencia and e.FUNCAO = '10')");

// ---- quadro09 ----

const QString kSqlRGPS = QStringLiteral(R"(
select TIPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, REFERENCIA1, REFERENCIA2
  from TBREL_CONTABIL
 where RELATORIO = :relatorio
 order by TIPO, SEQUENCIA, OPERADOR)");

const QString kSqlParcelamentos = QStringLiteral(R"(
select ID_DIVIDA, NUMERO, DATA, ORIGEM, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_PRINCIPAL,
       INDICE_ATUALIZACAO, NUMERO_PARCELAS, DIA_VENCIMENTO
  from TBDIVIDACONSOLIDADA
 where TIPO = 1
 order by ANO desc, NUMERO)");

// The payments of the agreements, budget (RD 2, OE 1, by the commitment)
// and of restos a pagar (RD 2, OE 2), net of reversals, by instalment and
// date; what was fully reversed is left out. Read from the few agreements
// down (a commitment's or resto's agreement is always one of them, a foreign
// key): their commitments and restos through the agreement's index, then
// their cash rows through the commitment's. The cash rows are joined "left"
// so the engine keeps that order, and the conditions on them drop what has
// none; as an inner join it walks the whole cash table instead.
const QString kSqlPagamentosParcelamentos = QStringLiteral(R"(
select x.DIVIDA, x.PARCELA, x.DATAMOV, sum(x.VALOR)
  from (select e.DIVIDACONSOLIDADA DIVIDA, c.PARCELA, c.DATAMOV,
               case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end VALOR
          from TBDIVIDACONSOLIDADA d
          join TBEMPENHO e on e.DIVIDACONSOLIDADA = d.ID_DIVIDA
          left join TBCAIXA c on c.NEMP = e.NEMP
         where c.RD = 2 and c.OE = 1
        union all
        select r.DIVIDACONSOLIDADA, c.PARCELA, c.DATAMOV,
               case when c.TPLANCAMENTO = 1 then c.VL_EMP else -c.VL_EMP end
          from TBDIVIDACONSOLIDADA d
          join TBRESTOSAPG r on r.DIVIDACONSOLIDADA = d.ID_DIVIDA
          left join TBCAIXA c on c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO
         where c.RD = 2 and c.OE = 2) x
 group by x.DIVIDA, x.PARCELA, x.DATAMOV
having sum(x.VALOR) > 0
 order by x.DIVIDA, x.DATAMOV, x.PARCELA)");

const char* const kMesesRGPS[] = {"janeiro", "fevereiro", "marco",   "abril",    "maio",     "junho",    "julho",
                                  "agosto",  "setembro",  "outubro", "novembro", "dezembro", "salario13"};

// ---- quadro12 ----

// The programmes and actions of the year's appropriations, each once.
const QString kSqlProgramasAcoes = QStringLiteral(R"(
select d.PROGRAMA, d.ACAO, max(p.DESCR), max(a.DESCR)
  from TBLOADESPESAS d
  left join TBPROGRAMA p on p.CODIGO = d.PROGRAMA
  left join TBACAO a on a.CODIGO = d.ACAO
 where d.ANOLOA = :ano
 group by d.PROGRAMA, d.ACAO
 order by d.PROGRAMA, d.ACAO)");

// The first indicator of each programme.
const QString kSqlIndicadores = QStringLiteral(R"(
select PROGRAMA, DESCRICAO, INDICE_DESEJADO from TBINDICADORES_PROGRAMA order by PROGRAMA, CODIGO)");

// Per programme and action, over the whole year database: committed less
// annulled (E), final appropriation (D: law plus supplemented, plus
// credits, less annulled credits) and liquidated less reversed (L). The
// annulments, liquidations and reversals are first summed per commitment
// (in the order of their commitment index, without a sort), so each
// commitment is looked up once and the sort by programme and action takes
// one row per commitment instead of one per movement.
const QString kSqlSomasAcoes = QStringLiteral(R"(
select e.PROGRAMA, e.ACAO, 'E', sum(e.VALOR) from TBEMPENHO e group by 1, 2
union all
select e.PROGRAMA, e.ACAO, 'E', -sum(a.VALOR)
  from (select EMPENHO, sum(VALOR) from TBESTORNOEMP group by EMPENHO) a (EMPENHO, VALOR)
  join TBEMPENHO e on e.NEMP = a.EMPENHO
 group by 1, 2
union all
select d.PROGRAMA, d.ACAO, 'D', sum(coalesce(d.VL_LEIATUAL, 0) + coalesce(d.VL_SUP, 0)) from TBLOADESPESAS d
 group by 1, 2
union all
select x.PROGRAMA, x.ACAO, 'D',
       sum(case when x.TIPO in ('S', 'E', 'X') then x.VALOR when x.TIPO = 'A' then -x.VALOR else 0 end)
  from TBDECRETO x group by 1, 2
union all
select e.PROGRAMA, e.ACAO, 'L', sum(l.VALOR)
  from (select EMPENHO, sum(VALOR) from TBLIQUIDACAO group by EMPENHO) l (EMPENHO, VALOR)
  join TBEMPENHO e on e.NEMP = l.EMPENHO
 group by 1, 2
union all
select e.PROGRAMA, e.ACAO, 'L', -sum(l.VALOR)
  from (select EMPENHO, sum(VALOR) from TBESTORNOLIQ group by EMPENHO) l (EMPENHO, VALOR)
  join TBEMPENHO e on e.NEMP = l.EMPENHO
 group by 1, 2)");

std::vector<Linha> linhas(db::Database& banco, const QString& sql, const db::Params& params = {})
{
    db::Query q(banco);
    q.setSql(sql);
    q.bind(params);
    q.open();
    return q.rows();
}

// The context the RREO builders compute in, from the file's parameters.
ContextoAnexo contextoRREO(db::Database& banco, const ParametrosContasAnuais& p)
{
    ContextoAnexo c;
    c.cpf = p.operador;
    c.competencia = p.limite();
    c.ano = c.competencia.mid(2, 4);
    c.versaoReceita = p.versaoReceita.isEmpty() ? QString::number(kVersaoReceitaPadrao) : p.versaoReceita;
    c.unidadeGestora = p.unidades.isEmpty() ? QString() : p.unidades.last();
    c.parametros = lerParametrosRREO(banco, c.competencia);
    return c;
}

// One amount of a statement table: one row's column or the sum of several.
struct ValorQuadro {
    const char* elemento;
    std::vector<ChaveLinha> chaves; // empty: always 0.00
    int coluna = kValor05;
};

Currency somaLinhas(const RelatorioContabil& r, const ValorQuadro& v)
{
    Currency total;
    for (const ChaveLinha& k : v.chaves)
        total += r.valor(k, v.coluna);
    return total;
}

QString nomeChave(const ChaveLinha& k)
{
    return k.tipo == ChaveLinha::Sequencia ? QString::number(k.numero) : u'\'' + k.texto + u'\'';
}

// The keys of the tables that the statement lacks, for the end message.
void avisarChavesAusentes(ContextoContasAnuais& c, const char* quadro, const QString& demonstrativo,
                          const RelatorioContabil& r, const std::vector<std::vector<ValorQuadro>>& tabelas)
{
    QStringList ausentes;
    for (const auto& t : tabelas)
        for (const ValorQuadro& v : t)
            for (const ChaveLinha& k : v.chaves)
                if (!r.linha(k) && !ausentes.contains(nomeChave(k)))
                    ausentes << nomeChave(k);
    if (!ausentes.isEmpty())
        c.avisos << QStringLiteral("%1: linhas %2 do %3 não encontradas, informadas com 0,00.")
                        .arg(QLatin1String(quadro), ausentes.join(QStringLiteral(", ")), demonstrativo);
}

void escreverTabela(pugi::xml_node pai, const RelatorioContabil& r, const std::vector<ValorQuadro>& valores)
{
    for (const ValorQuadro& v : valores)
        escreverValor(pai, v.elemento, somaLinhas(r, v));
}

ChaveLinha ref(const char* k)
{
    return porReferencia1(k);
}

// ---- quadro06: Anexo VIII of 2018, by REFERENCIA1 ----

const std::vector<ValorQuadro>& quadroAQ06()
{
    static const std::vector<ValorQuadro> t{
        {"receitaIPTU", {ref("1.1.1")}, kValor06},
        {"receitaITBI", {ref("1.2.1")}, kValor06},
        {"receitaISS", {ref("1.3.1")}, kValor06},
        {"receitaIRRF", {ref("1.4")}, kValor06},
        // The tax lines themselves, as the court's layout has always been filled.
        {"receitaDividaAtivaTributaria",
         {ref("1.1.1"), ref("1.2.1"), ref("1.3.1"), ref("1.4"), ref("1.5.1")},
         kValor06},
        {"receitaJurosMoraAtualizacaoMonetaria", {ref("1.1.2"), ref("1.2.2"), ref("1.3.2"), ref("1.5.2")}, kValor06},
        {"receitaCotaParteFPMCFArt159IAlineaB", {ref("2.1.1")}, kValor06},
        {"receitaCotaParteFPMCFArt159IAlineaD", {ref("2.1.2")}, kValor06},
        {"receitaCotaParteFPMCFArt159IAlineaE", {ref("2.1.3")}, kValor06},
        {"receitaCotaParteICMS", {ref("2.2")}, kValor06},
        {"receitaICMSDesoneracao", {ref("2.3")}, kValor06},
        {"receitaCotaParteIPIExportacao", {ref("2.4")}, kValor06},
        {"receitaCotaParteITR", {ref("2.5")}, kValor06},
        {"receitaCotaParteIPVA", {ref("2.6")}, kValor06},
    };
    return t;
}

const std::vector<ValorQuadro>& quadroBQ06()
{
    static const std::vector<ValorQuadro> t{
        {"receitaFundebCotaParteFPM", {ref("10.1")}, kValor06},
        {"receitaFundebCotaParteICMS", {ref("10.2")}, kValor06},
        {"receitaFundebICMSDesoneracao", {ref("10.3")}, kValor06},
        {"receitaFundebCotaParteIPIExportacao", {ref("10.4")}, kValor06},
        {"receitaFundebCotaParteITR", {ref("10.5")}, kValor06},
        {"receitaFundebCotaParteIPVA", {ref("10.6")}, kValor06},
        {"receitaFundebTransferencia", {ref("11.1")}, kValor06},
        {"receitaFundebComplementacaoUniao", {ref("11.2")}, kValor06},
        {"receitaFundebRendimentos", {ref("11.3")}, kValor06},
    };
    return t;
}

const std::vector<ValorQuadro>& quadroCQ06()
{
    static const std::vector<ValorQuadro> t{
        {"despesaFundebEducacaoInfantil", {ref("13.1")}, kValor05},
        {"despesaFundebEnsinoFundamental", {ref("13.2")}, kValor05},
        {"despesaFundebRestosPagarNaoProcessados", {ref("15")}, kValor07},
    };
    return t;
}

const std::vector<ValorQuadro>& quadroDQ06()
{
    static const std::vector<ValorQuadro> t{
        {"despesaEducacaoInfantilCusteadasFundeb", {ref("22.1"), ref("22.2")}, kValor05},
        {"despesaEducacaoInfantilCusteadasOutros", {ref("22.1.2"), ref("22.2.2")}, kValor05},
        {"despesaEducacaoInfantilRestosPagarNProcessadosPagos", {ref("22")}, kValor07},
        {"despesaEnsinoFundamentalCusteadasFundeb", {ref("23")}, kValor05},
        {"despesaEnsinoFundamentalCusteadasOutros", {ref("23.2")}, kValor05},
        {"despesaEnsinoFundamentalRestosPagarNProcessadosPagos", {ref("23")}, kValor07},
    };
    return t;
}

// After the "OUTRAS" expense.
const std::vector<ValorQuadro>& deducoesQ06()
{
    static const std::vector<ValorQuadro> t{
        {"despesaDeducoesDespesasIndevidas", {}},
        {"despesaDeducoesSalarioEducacao", {ref("40")}, kValor05},
        {"despesaDeducoesCancelamentoRestosPagarProcessados", {}},
        // The total education expense and the total FUNDEB expense, as the layout has been filled.
        {"despesaDeducoesRestosPagarNaoProcessadosInscritos", {ref("44"), ref("15")}, kValor05},
        {"despesaDeducoesReceitaAplicacaoFinanceira", {}},
        {"despesaDeducoesDespesasRecursosTransferidos", {}},
    };
    return t;
}

const ValorQuadro kOutrasQ06{"valor", {porReferencia1("27")}, kValor05};

// ---- quadro07: Anexo XII of 2018, by SEQUENCIA ----

const std::vector<ValorQuadro>& quadroAQ07()
{
    static const std::vector<ValorQuadro> t{
        {"receitaIPTU", {porSequencia(2)}},
        {"receitaITBI", {porSequencia(3)}},
        {"receitaISS", {porSequencia(4)}},
        {"receitaIRRF", {porSequencia(5)}},
        {"receitaDividaAtivaTributaria", {porSequencia(8)}},
        {"receitaJurosMoraAtualizacaoMonetaria", {porSequencia(7), porSequencia(9)}},
        {"receitaCotaParteFPM", {porSequencia(11)}},
        {"receitaCotaParteICMS", {porSequencia(14)}},
        {"receitaICMSDesoneracao", {porSequencia(17)}},
        {"receitaCotaParteIPIExportacao", {porSequencia(15)}},
        {"receitaCotaParteITR", {porSequencia(12)}},
        {"receitaCotaParteIPVA", {porSequencia(13)}},
    };
    return t;
}

constexpr int kSequenciaDespesaSaude = 37;

// quadroBQ07 around element 14 (the liquidated less the paid).
const std::vector<ValorQuadro>& quadroBQ07Inicio()
{
    static const std::vector<ValorQuadro> t{{"despesaGastosSaudeFuncao10", {porSequencia(kSequenciaDespesaSaude)}}};
    return t;
}

const std::vector<ValorQuadro>& quadroBQ07Fim()
{
    static const std::vector<ValorQuadro> t{
        {"despesasRestosPagarNaoProcessadosInscritos", {porSequencia(kSequenciaDespesaSaude)}, kValor07},
        {"despesasInativosPensionistas", {porSequencia(38)}},
        {"despesasServicosLimpezaTratamentoResiduosSolidos", {}},
        {"despesasAssistenciaMedicaOdontologica", {}},
        {"despesasSaneamentoBasico", {}},
        // The voluntary-transfer revenue line, as the layout has been filled.
        {"despesasRecursosTransferenciasVoluntarias", {porSequencia(25)}},
        {"despesasOutrasAcoesServicosNaoComputados", {porSequencia(44)}},
    };
    return t;
}

RelatorioContabil linhasRREO(ContextoContasAnuais& c, int relatorio)
{
    return RelatorioContabil(c.banco, kSqlLinhasRREO, {{"relatorio", relatorio}, {"operador", c.p.operador}});
}

} // namespace

QString dataXMLDeTexto(const QString& texto)
{
    if (texto.size() != 10)
        return kDataXMLVazia;
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : kDataXMLVazia;
}

QDate inicioMesSeguinte(const QString& competencia)
{
    return QDate(competencia.mid(2, 4).toInt(), competencia.left(2).toInt(), 1).addMonths(1);
}

void GerarXMLQuadro03_ContasBancarias(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const QDate antesDe = inicioMesSeguinte(c.p.limite());
    pugi::xml_node contas = bloco.append_child("quadroDados03").append_child("contasQ03");
    struct Conta {
        QString banco, fonte;
        Currency corrente, investimentos;
    };
    std::vector<std::pair<QString, Conta>> porNumero;
    for (const Linha& l : linhas(c.banco, kSqlContasBancarias)) {
        const QString numero = l[2].asString();
        if (porNumero.empty() || porNumero.back().first != numero) {
            // The bank and resource of the lowest kind of sub-account.
            const QString tppago = textoCampo(l[4]);
            porNumero.push_back(
                {numero, {l[1].asString(), tppago.isEmpty() ? QString() : u'1' + tppago + "0000", {}, {}}});
        }
        Conta& conta = porNumero.back().second;
        const Currency saldo = SaldoConta(c.banco, l[0].asInt(), antesDe, false);
        if (!l[3].isNull() && l[3].asInt() > kUltimoTipoContaCorrente)
            conta.investimentos += saldo;
        else
            conta.corrente += saldo;
    }
    for (const auto& [numero, conta] : porNumero) {
        pugi::xml_node no = contas.append_child("contaQ03");
        folhaXML(no, "banco", conta.banco);
        folhaXML(no, "conta", numero);
        folhaXML(no, "fonte", conta.fonte);
        escreverValor(no, "saldoCorrente", conta.corrente);
        escreverValor(no, "saldoInvestimentos", conta.investimentos);
        escreverValor(no, "valorAjustes", Currency());
    }
}

void GerarXMLQuadro05_Dotacao(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    const std::vector<Linha> r = linhas(c.banco, kSqlTotaisDotacao, {{"ano", QString::number(c.p.ano)}});
    const Linha& s = r.front();
    pugi::xml_node d = bloco.append_child("quadroDados05").append_child("dotacaoOrcamentariaQ05");
    escreverValor(d, "orcamentoInicialLOA", s[0].asCurrency());
    escreverValor(d, "creditosSuplementares", s[1].asCurrency());
    escreverValor(d, "creditosEspeciais", s[2].asCurrency());
    escreverValor(d, "creditosExtraordinarios", s[3].asCurrency());
    escreverValor(d, "anulacoesDotacoes", s[4].asCurrency());
    escreverValor(d, "totalContabilizado", s[5].asCurrency() - s[6].asCurrency());
}

void GerarXMLQuadro06_MDE(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    // Only the 2018 layout has this quadro: the 2018 edition of the statement.
    GerarRREO_AnexoVIII_MDE(c.banco, contextoRREO(c.banco, c.p), EdicaoRREO::E2018);
    const RelatorioContabil r = linhasRREO(c, kRelatorioAnexoVIII);
    avisarChavesAusentes(c, "quadro06", QStringLiteral("Anexo VIII do RREO"), r,
                         {quadroAQ06(), quadroBQ06(), quadroCQ06(), quadroDQ06(), {kOutrasQ06}, deducoesQ06()});

    pugi::xml_node dados = bloco.append_child("quadroDados06");
    escreverTabela(dados.append_child("quadroAQ06"), r, quadroAQ06());
    escreverTabela(dados.append_child("quadroBQ06"), r, quadroBQ06());
    escreverTabela(dados.append_child("quadroCQ06"), r, quadroCQ06());
    pugi::xml_node q = dados.append_child("quadroDQ06");
    const auto& d = quadroDQ06();
    escreverTabela(q, r, d);
    pugi::xml_node outras = q.append_child("despesasOutros").append_child("despesaOutros");
    folhaXML(outras, "descricao", QStringLiteral("OUTRAS"));
    escreverValor(outras, kOutrasQ06.elemento, somaLinhas(r, kOutrasQ06));
    escreverTabela(q, r, deducoesQ06());
}

void GerarXMLQuadro07_Saude(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    GerarAnexoXII(c.banco, contextoRREO(c.banco, c.p), EdicaoRREO::E2018);
    const RelatorioContabil r = linhasRREO(c, kRelatorioAnexoXII);
    avisarChavesAusentes(c, "quadro07", QStringLiteral("Anexo XII do RREO"), r,
                         {quadroAQ07(), quadroBQ07Inicio(), quadroBQ07Fim()});
    const Currency pago = linhas(c.banco, kSqlPagoSaude, {{"competencia", c.p.limite()}}).front()[0].asCurrency();

    pugi::xml_node dados = bloco.append_child("quadroDados07");
    escreverTabela(dados.append_child("quadroAQ07"), r, quadroAQ07());
    pugi::xml_node b = dados.append_child("quadroBQ07");
    escreverTabela(b, r, quadroBQ07Inicio());
    // The health expense liquidated and not yet paid.
    escreverValor(b, "despesasRestosPagarInscritosLiquidados",
                  r.valor(porSequencia(kSequenciaDespesaSaude), kValor05) - pago);
    escreverTabela(b, r, quadroBQ07Fim());
}

void GerarXMLQuadro09_RGPS(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    // The first row of each type and month, whichever operator prepared it.
    std::map<std::pair<QString, int>, Linha> meses;
    for (Linha& l : linhas(c.banco, kSqlRGPS, {{"relatorio", kRelatorioRGPS}}))
        meses.try_emplace({l[0].asString().trimmed(), l[1].asInt()}, std::move(l));

    pugi::xml_node dados = bloco.append_child("quadroDados09");
    const auto grupo = [&](const char* elemento, const char* tipo, const char* sufixo, const char* valor02) {
        pugi::xml_node g = dados.append_child(elemento);
        for (int n = 1; n <= 13; ++n) {
            const std::string nome = std::string(kMesesRGPS[n - 1]) + sufixo;
            pugi::xml_node m = g.append_child(nome.c_str());
            const auto it = meses.find({QString::fromLatin1(tipo), n});
            const auto valor = [&](int i) { return it == meses.end() ? Currency() : it->second[i].asCurrency(); };
            const auto data = [&](int i) {
                return it == meses.end() ? kDataXMLVazia : dataXMLDeTexto(it->second[i].asString());
            };
            escreverValor(m, "valorBaseCalculo", valor(2));
            escreverValor(m, valor02, valor(3));
            escreverValor(m, "valorContabilizado", valor(4));
            escreverValor(m, "valorBeneficiosPago", valor(5));
            escreverValor(m, "valorRecolhido", valor(6));
            folhaXML(m, "dataVencimento", data(7));
            folhaXML(m, "dataRepasse", data(8));
        }
    };
    grupo("blocoAQ09", "A", "Retida", "valorRetido");
    grupo("blocoBQ09", "B", "Devida", "valorDevido");

    const std::vector<Linha> acordos = linhas(c.banco, kSqlParcelamentos);
    if (acordos.empty())
        return;
    std::map<int, std::vector<Linha>> pagamentos;
    for (Linha& l : linhas(c.banco, kSqlPagamentosParcelamentos))
        pagamentos[l[0].asInt()].push_back(std::move(l));

    pugi::xml_node lista = dados.append_child("blocoCQ09").append_child("parcelamentosCQ09");
    for (const Linha& a : acordos) {
        pugi::xml_node p = lista.append_child("parcelamentoCQ09");
        pugi::xml_node g = p.append_child("informacoesGeraisCQ09");
        folhaXML(g, "numeroTermo", a[1].asString());
        folhaXML(g, "dataTermo", a[2].asDate().toString(QStringLiteral("yyyy-MM-dd")));
        folhaXML(g, "origemDivida", a[3].asString());
        escreverValor(g, "contribuicoesEnte", a[4].asCurrency());
        escreverValor(g, "contribuicoesSegurados", a[5].asCurrency());
        escreverValor(g, "acrescimosLegais", a[6].asCurrency());
        escreverValor(g, "totalConfessado", a[7].asCurrency());
        folhaXML(g, "indiceAtualizacao", a[8].asString());
        folhaXML(g, "numeroParcelas", a[9].asString());
        folhaXML(g, "dataVencimento", a[10].asString());

        pugi::xml_node pags = p.append_child("pagamentosCQ09");
        const auto it = pagamentos.find(a[0].asInt());
        if (it == pagamentos.end()) {
            pugi::xml_node x = pags.append_child("pagamentoCQ09");
            folhaXML(x, "numeroOrdem", QStringLiteral("Nada a declarar"));
            folhaXML(x, "dataRepasse", kDataXMLVazia);
            escreverValor(x, "valorParcela", Currency());
            escreverValor(x, "saldoDivida", Currency());
            continue;
        }
        Currency saldo = a[7].asCurrency();
        for (const Linha& l : it->second) {
            const Currency v = l[3].asCurrency();
            saldo -= v;
            pugi::xml_node x = pags.append_child("pagamentoCQ09");
            folhaXML(x, "numeroOrdem", l[1].asString());
            folhaXML(x, "dataRepasse", l[2].asDate().toString(QStringLiteral("yyyy-MM-dd")));
            escreverValor(x, "valorParcela", v);
            escreverValor(x, "saldoDivida", saldo);
        }
    }
}

void GerarXMLQuadro12_Programas(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    using Chave = std::pair<QString, QString>; // programme, action
    struct Somas {
        Currency empenhado, dotacao, liquidado;
    };
    std::map<Chave, Somas> somas;
    for (const Linha& l : linhas(c.banco, kSqlSomasAcoes)) {
        Somas& s = somas[{textoCampo(l[0]), textoCampo(l[1])}];
        const QString tipo = l[2].asString();
        (tipo == u'E' ? s.empenhado : tipo == u'D' ? s.dotacao : s.liquidado) += l[3].asCurrency();
    }
    std::map<QString, std::pair<QString, Currency>> indicadores;
    for (const Linha& l : linhas(c.banco, kSqlIndicadores))
        indicadores.try_emplace(textoCampo(l[0]), l[1].asString(), l[2].asCurrency());

    pugi::xml_node programas = bloco.append_child("quadroDados12").append_child("programasQ12");
    pugi::xml_node acoes;
    QString ultimo;
    bool primeiro = true;
    for (const Linha& l : linhas(c.banco, kSqlProgramasAcoes, {{"ano", QString::number(c.p.ano)}})) {
        const QString programa = textoCampo(l[0]);
        const QString acao = textoCampo(l[1]);
        if (primeiro || programa != ultimo) {
            primeiro = false;
            ultimo = programa;
            pugi::xml_node p = programas.append_child("programaQ12");
            folhaXML(p, "codigoPrograma", programa);
            folhaXML(p, "nomePrograma", l[2].asString());
            pugi::xml_node ind =
                p.append_child("indicadoresProgramaQ12").append_child("indicadoresQ12").append_child("indicadorQ12");
            const auto it = indicadores.find(programa);
            folhaXML(ind, "nomeIndicador", it == indicadores.end() ? QString() : it->second.first);
            escreverValor(ind, "valorAuferidoIndicador", it == indicadores.end() ? Currency() : it->second.second);
            acoes = p.append_child("acoesQ12");
        }
        const auto s = somas.find({programa, acao});
        const Somas v = s == somas.end() ? Somas{} : s->second;
        pugi::xml_node a = acoes.append_child("acaoQ12");
        folhaXML(a, "codigoAcao", acao);
        folhaXML(a, "nomeAcao", l[3].asString());
        escreverValor(a, "valorMetaAlcancada", v.empenhado);
        escreverValor(a, "valorDotacaoFinal", v.dotacao - v.empenhado);
        escreverValor(a, "valorLiquidado", v.liquidado);
    }
}

} // namespace tavrin

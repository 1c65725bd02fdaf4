// A commitment's movements and the restos a pagar rows the windows refuse
// to save, brought by a month's set: the import refuses each before deleting
// anything, by the same rules and messages, with or without the record of
// the export; and the row a movement names (its commitment, its parcel, its
// resto) is read as the set brings it when the set brings it.
#include "RegrasImportacaoTeste.h"
#include "core/Mensagens.h"
#include "db/Query.h"
#include "execution/AnulacaoEmpenho.h"
#include "execution/EstornoLiquidacao.h"
#include "execution/Empenho.h"
#include "execution/ExclusaoEmpenho.h"
#include "execution/LicitacaoEmpenho.h"
#include "execution/Liquidacao.h"
#include "execution/PagamentoEmpenho.h"
#include "execution/Remanejamento.h"
#include "execution/RegrasExecucao.h"
#include "execution/RestosAPagar.h"
#include "execution/TabelaRegrasGravacao.h"
#include "kit/CampoRecusado.h"
#include "treasury/RestosAPagarCaixa.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

class RegrasMovimentosImportacao : public test::RegrasImportacaoTeste {
public:
    // The line of the case's file the case changes, as the year exports it.
    static QStringList linhaDoCaso(db::Database& b, const test::CasoRegraImportacao& c)
    {
        const QString comp = c.competencia.isEmpty() ? mesComLinha(b, c) : c.competencia;
        for (const QStringList& l : linhasArquivo(conjuntoExportado(b, comp), c.arquivo, comp))
            if (!c.escolher || c.escolher(l))
                return l;
        return {};
    }

    static QSet<QString> numeros(db::Database& b, const QString& sql, const db::Params& p = {})
    {
        db::Query q(b);
        q.setSql(sql);
        q.bind(p);
        q.open();
        QSet<QString> r;
        for (; !q.eof(); q.next())
            r.insert(q.field(0).asString().trimmed());
        return r;
    }

    static QString outroOrgao(const QString& orgao) { return orgao == u"02001" ? u"02002"_s : u"02001"_s; }
};

// A line whose column `coluna` holds one of `valores`.
std::function<bool(const QStringList&)> com(const QString& arquivo, const char* coluna, const QSet<QString>& valores)
{
    return
        [=](const QStringList& c) { return valores.contains(test::RegrasImportacaoTeste::campo(c, arquivo, coluna)); };
}

// A liquidation dated before the month's last day, so that an invoice of
// that day comes after it.
std::function<bool(const QStringList&)> antesDoFimDoMes(const QString& arquivo)
{
    return [arquivo](const QStringList& c) {
        const QDate data = QDate::fromString(test::RegrasImportacaoTeste::campo(c, arquivo, "DATA"), u"dd/MM/yyyy"_s);
        return data.isValid() && data.day() < data.daysInMonth();
    };
}

TEST_F(RegrasMovimentosImportacao, AnnulmentsAndLiquidationsTheWindowsRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-movimentos.fdb"_s);
    const QString anulacao = u"ESTORNOEMP"_s, liquidacao = u"LIQUIDACAO"_s;
    // December's commitments dated after the month's first day, and their liquidations.
    const QSet<QString> depoisDoDia1 = numeros(
        b, u"select NEMP from TBEMPENHO where MMAA = :m and extract(day from DATA) > 1"_s, {{u"m"_s, kDezembro}});
    ASSERT_FALSE(depoisDoDia1.isEmpty()) << "dezembro sem empenho depois do dia 1";
    // An annulment moved onto one of them, dated on the month's first day.
    const QStringList empenhoTardio =
        linhaDoCaso(b, {"", u"EMPENHO"_s, "DATA", {}, {}, com(u"EMPENHO"_s, "NEMP", depoisDoDia1), {}, kDezembro});
    ASSERT_FALSE(empenhoTardio.isEmpty());
    const auto paraOEmpenhoTardio = [&](QStringList& c) {
        c[indiceCampo(anulacao, "EMPENHO")] = campo(empenhoTardio, u"EMPENHO"_s, "NEMP");
        c[indiceCampo(anulacao, "ORGAO")] = campo(empenhoTardio, u"EMPENHO"_s, "ORGAO");
    };
    const QStringList anulada = linhaDoCaso(b, {"", anulacao, "ORGAO"});
    const QStringList liquidada = linhaDoCaso(b, {"", liquidacao, "ORGAO"});
    ASSERT_FALSE(anulada.isEmpty());
    ASSERT_FALSE(liquidada.isEmpty());
    const QString orgaoAnulada = outroOrgao(campo(anulada, anulacao, "ORGAO"));
    const QString orgaoLiquidada = outroOrgao(campo(liquidada, liquidacao, "ORGAO"));
    const std::vector<test::CasoRegraImportacao> casos = {
        {"an annulment of 0,00", anulacao, "VALOR", u"0,00"_s, msgCampoRecusado(u"Valor da Anulação R$"_s)},
        {"an annulment whose reason is ABC", anulacao, "MOTIVO", u"ABC"_s, msgCampoRecusado(u"Motivo da Anulação"_s)},
        {"an annulment of another organ than its commitment's", anulacao, "ORGAO", orgaoAnulada,
         regras::msgOrgaoDoEmpenho(orgaoAnulada, campo(anulada, anulacao, "EMPENHO"),
                                   campo(anulada, anulacao, "ORGAO"))},
        {"an annulment dated before its commitment",
         anulacao,
         "DATA",
         u"01/12/2021"_s,
         kMsgAnulacaoAntesEmpenho,
         {},
         paraOEmpenhoTardio,
         kDezembro},
        {"an annulment of LIQUIDADO X", anulacao, "LIQUIDADO", u"X"_s, regras::kMsgLiquidadoAnulacaoInvalido},
        {"a liquidation of 0,00", liquidacao, "VALOR", u"0,00"_s, msgCampoRecusado(regras::kRotuloValorLiquidacao)},
        {"a liquidation of -5,00", liquidacao, "VALOR", u"-5,00"_s, msgCampoRecusado(regras::kRotuloValorLiquidacao)},
        {"a liquidation of parcel 0", liquidacao, "PARCELA", u"0"_s,
         msgCampoRecusado(regras::kRotuloParcelaLiquidacao)},
        {"a liquidation dated before its commitment",
         liquidacao,
         "DATA",
         u"01/12/2021"_s,
         kMsgLiquidacaoAntesEmpenho,
         com(liquidacao, "EMPENHO", depoisDoDia1),
         {},
         kDezembro},
        {"a liquidation of another organ than its commitment's", liquidacao, "ORGAO", orgaoLiquidada,
         regras::msgOrgaoDoEmpenho(orgaoLiquidada, campo(liquidada, liquidacao, "EMPENHO"),
                                   campo(liquidada, liquidacao, "ORGAO"))},
        {"a liquidation of an NF-e key of 10 digits", liquidacao, "CHAVE_NFE", u"1234567890"_s, kMsgChave44},
        {"a liquidation of an invoice of 2010", liquidacao, "DATANF", u"15/06/2010"_s, kMsgNotaAnoMinimo + u"2016"_s},
        {"a liquidation whose invoice is after it",
         liquidacao,
         "DATANF",
         u"31/12/2021"_s,
         kMsgNotaDepoisLiquidacao,
         antesDoFimDoMes(liquidacao),
         {},
         kDezembro},
    };
    conferirCasos(b, casos);
}

TEST_F(RegrasMovimentosImportacao, ReversalsAndRestosTheWindowsRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-estornos-restos.fdb"_s);
    const QString estorno = u"ESTORNOLIQUIDACAO"_s, cancelamento = u"CANCELRESTOS"_s, restos = u"RESTOSAPG"_s,
                  liquidacaoRP = u"LIQUIDACAORP"_s;
    // The reversal December brings, moved before its parcel's date.
    const QStringList estornada = linhaDoCaso(b, {"", estorno, "DATA", {}, {}, {}, {}, kDezembro});
    ASSERT_FALSE(estornada.isEmpty()) << "dezembro sem estorno de liquidação";
    const QDate dataParcela = b.value(u"select DATA from TBLIQUIDACAO where EMPENHO = :e and PARCELA = :p"_s,
                                      {{u"e"_s, campo(estornada, estorno, "EMPENHO").toLongLong()},
                                       {u"p"_s, campo(estornada, estorno, "PARCELA").toLongLong()}})
                                  .asDate();
    ASSERT_GT(dataParcela.day(), 1) << "a parcela estornada é do primeiro dia do mês";
    const QString antesDaParcela = dataParcela.addDays(-1).toString(u"dd/MM/yyyy"_s);
    // The first month with a restos liquidation dated before its last day:
    // an invoice of that last day is after it.
    const QDate liquidadoRP = b.value(u"select first 1 DATA from TBLIQUIDACAO_RP where extract(day from DATA) < "
                                      u"extract(day from dateadd(-1 day to dateadd(1 month to DATA - extract(day "
                                      u"from DATA) + 1))) order by DATA"_s)
                                  .asDate();
    ASSERT_TRUE(liquidadoRP.isValid()) << "o ano sem liquidação de restos antes do fim do mês";
    const QDate fimDoMesRP(liquidadoRP.year(), liquidadoRP.month(), liquidadoRP.daysInMonth());
    const auto doElemento = [&restos](const QString& elemento) {
        return [=](const QStringList& c) { return campo(c, restos, "NDESP").mid(4, 2) == elemento; };
    };
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a reversal whose reason is ESTORNO", estorno, "MOTIVO", u"ESTORNO"_s, kMsgMotivoCurto},
        {"a reversal dated the day before its parcel",
         estorno,
         "DATA",
         antesDaParcela,
         regras::msgEstornoAntesLiquidacao(dataParcela),
         {},
         {},
         kDezembro},
        {"a reversal of 0,00", estorno, "VALOR", u"0,00"_s, msgCampoRecusado(regras::kRotuloValorEstorno)},
        {"a cancellation of 0,00", cancelamento, "VALOR", u"0,00"_s, kMsgInformeValorEstorno},
        {"a cancellation whose history is CANCELAMENTO", cancelamento, "HISTORICO", u"CANCELAMENTO"_s,
         kMsgHistoricoCurto},
        {"a cancellation of LIQUIDADO X", cancelamento, "LIQUIDADO", u"X"_s, regras::kMsgLiquidadoCancelamentoInvalido},
        {"a resto of sub-element 987", restos, "SUBELEMENTO", u"987"_s, kMsgSubelementoNaoCadastradoRP.arg(u"987"_s),
         doElemento(u"30"_s)},
        {"a resto of VALOR_EMP -10,00", restos, "VALOR_EMP", u"-10,00"_s, kMsgEmpenhadoMaiorZero},
        {"a resto whose processed part passes it", restos, "VALOR_RP_P", u"9999999,00"_s,
         regras::kMsgProcessadoMaiorResto},
        {"a resto cancelled before beyond what was committed", restos, "VALOR_CANC_ANT", u"9999999,00"_s,
         kMsgCanceladoMaiorEmpenhado},
        {"a resto of no source detail", restos, "DETALHE_FT", QString(), kMsgDetalhamentoFonteVazio},
        {"a resto of element 71 without its consolidated debt", restos, "DIVIDACONSOLIDADA", QString(),
         kMsgRelacioneDivida, doElemento(u"71"_s)},
        {"a restos liquidation of 0,00", liquidacaoRP, "VALOR", u"0,00"_s, msgCampoRecusado(u"Valor Liquidado*"_s)},
        {"a restos liquidation of no document type", liquidacaoRP, "TIPO_NF", u"0"_s, kMsgInformeTipoDocumento},
        {"a restos liquidation of an NF-e key of 3 digits", liquidacaoRP, "CHAVE_NFE", u"123"_s, kMsgChave44},
        {"a restos liquidation of an invoice of 2010", liquidacaoRP, "DATANF", u"15/06/2010"_s,
         kMsgNotaAnoMinimoRP + u"2016"_s},
        {"a restos liquidation whose invoice is after it",
         liquidacaoRP,
         "DATANF",
         fimDoMesRP.toString(u"dd/MM/yyyy"_s),
         kMsgNotaAposLiquidacaoRP,
         antesDoFimDoMes(liquidacaoRP),
         {},
         fimDoMesRP.toString(u"MMyyyy"_s)},
    };
    conferirCasos(b, casos);
}

class ConjuntoComEmpenho : public RegrasMovimentosImportacao {};

// The month alone in the year, as a receiving year finds it: a liquidation
// of a commitment the same set brings is judged as one whose commitment was
// stored before (its document, its invoice, its payroll group), in January
// and in another month.
TEST_F(ConjuntoComEmpenho, ALiquidationOfACommitmentOfTheSameSetIsJudgedByItsCommitment)
{
    const QString liquidacao = u"LIQUIDACAO"_s;
    for (const QString& comp : {u"012021"_s, u"032021"_s}) {
        SCOPED_TRACE(comp.toStdString());
        db::Database b;
        abrirAno(b, u"ano-conjunto-%1.fdb"_s.arg(comp));
        conjuntoExportado(b, comp);
        // The month's commitments: not payroll, of an element with an
        // invoice, of payroll; each liquidated in the month.
        const auto doMes = [&](const QString& onde) {
            return numeros(b,
                           u"select e.NEMP from TBEMPENHO e where e.MMAA = :m and exists (select 1 from TBLIQUIDACAO l "
                           u"where l.EMPENHO = e.NEMP and l.MMAA = :m) and "_s +
                               onde,
                           {{u"m"_s, comp}});
        };
        const QString folha = u"substring(e.NDESP from 5 for 2) in ('01', '03', '04', '05', '11', '16', '34')"_s;
        const QSet<QString> semFolha = doMes(u"not ("_s + folha + u") and substring(e.NDESP from 5 for 2) <> '08'"_s);
        const QSet<QString> comNota =
            doMes(u"substring(e.NDESP from 5 for 2) = '30' and e.SUBELEMENTO in ('001', '007', '009', '016') and "
                  u"e.TPMETA <> '8'"_s);
        const QSet<QString> deFolha = doMes(folha + u" and e.TPEMPENHO <> '2'"_s);
        ASSERT_FALSE(semFolha.isEmpty()) << "nenhuma liquidação de empenho do mês";
        // Every month from this one on leaves the year: the set's commitments are nowhere but in the set.
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= comp.left(2).toInt(); --mes)
                intercambio::excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s);
        });
        ASSERT_EQ(b.value(u"select count(*) from TBEMPENHO where MMAA = :m"_s, {{u"m"_s, comp}}).asInteger(), 0);
        std::vector<test::CasoRegraImportacao> casos = {
            {"a liquidation of no document",
             liquidacao,
             "TIPO_NF",
             u"0"_s,
             kMsgInformeTipoDocumento,
             com(liquidacao, "EMPENHO", semFolha),
             {},
             comp},
        };
        if (!comNota.isEmpty())
            casos.push_back({"a liquidation without the invoice its element asks",
                             liquidacao,
                             "NUMERONF",
                             QString(),
                             kMsgNotaObrigatoria,
                             com(liquidacao, "EMPENHO", comNota),
                             {},
                             comp});
        if (!deFolha.isEmpty())
            casos.push_back({"a payroll liquidation of no payroll group",
                             liquidacao,
                             "GRUPOFOLHA",
                             QString(),
                             msgCampoRecusado(kRotuloGrupoFolha, kMsgInformeGrupoFolha),
                             com(liquidacao, "EMPENHO", deFolha),
                             {},
                             comp});
        conferirCasos(b, casos);
    }
}

// A restos liquidation whose resto the road brings, and the year lacks:
// judged by that resto's element and sub-element as by a stored one's.
TEST_F(ConjuntoComEmpenho, ARestosLiquidationIsJudgedByTheRestoTheRoadBrings)
{
    db::Database b;
    abrirAno(b, u"ano-resto-trazido.fdb"_s);
    const db::Params resto{{u"NEMP"_s, 9999001},          {u"ANO"_s, u"2020"_s}, {u"NDESP"_s, u"3390300000"_s},
                           {u"SUBELEMENTO"_s, u"001"_s},  {u"TPMETA"_s, u"7"_s}, {u"FORNECEDOR"_s, u"11222333000181"_s},
                           {u"DATA"_s, QDate(2020, 5, 4)}};
    ASSERT_EQ(b.value(u"select count(*) from TBRESTOSAPG where NEMP = 9999001"_s).asInteger(), 0);
    regras::ContextoRegra contexto{b, nullptr, 2021, 3};
    contexto.trazido = [&resto](const QString& tabela, const db::Params& chave) -> const db::Params* {
        return tabela == u"TBRESTOSAPG" && chave.front().second.asString() == u"9999001" ? &resto : nullptr;
    };
    const struct {
        const char* caso;
        QString tipo, numero;
        QDate data;
        QString regra; // empty: stored
    } casos[] = {
        {"with its invoice", u"1"_s, u"NF10"_s, QDate(2021, 3, 10), {}},
        {"without the invoice its element asks", u"1"_s, QString(), QDate(2021, 3, 10),
         u"liquidacao-resto.nota-fiscal"_s},
        {"of no document", u"0"_s, u"NF10"_s, QDate(2021, 3, 10), u"liquidacao-resto.documento"_s},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const db::Params linha{{u"CODIGO"_s, 1},
                               {u"PARCELA"_s, 1},
                               {u"EMPENHO"_s, 9999001},
                               {u"ANO"_s, u"2020"_s},
                               {u"DATA"_s, c.data},
                               {u"VALOR"_s, Currency::fromUnits(10)},
                               {u"DATANF"_s, QDate(2021, 3, 9)},
                               {u"NUMERONF"_s, c.numero},
                               {u"SERIENF"_s, u"A"_s},
                               {u"TIPO_NF"_s, c.tipo.toInt()},
                               {u"VALOR_NF"_s, Currency::fromUnits(10)}};
        const auto falha = regras::conferirRegras(regras::tabelaRegrasGravacao(), u"TBLIQUIDACAO_RP"_s, contexto,
                                                  regras::LinhaRegra(linha));
        EXPECT_EQ(falha ? falha->regra : QString(), c.regra);
    }
}

} // namespace

namespace {

class RecusasDaTabela : public RegrasMovimentosImportacao {
public:
    // The first value of the first row `sql` answers, as text.
    static QString primeiro(db::Database& b, const QString& sql, const db::Params& p = {})
    {
        return b.value(sql, p).asString().trimmed();
    }
};

// What the windows refused on their own and the month's import stored: a
// commitment numbered outside its work group's block or its month's window,
// an annulment numbered 0 or of another group's commitment, a resto
// numbered 0 or whose parts do not make what is left of it, a liquidation
// naming a payroll group its unit lacks, a reallocation of no kind, of a
// letter of three digits or moving credit onto the appropriation it leaves,
// a consumables payment without its invoice. The row another row names (the
// commitment, the annulled line) is stored in an earlier month or comes in
// the same set.
TEST_F(RecusasDaTabela, RefusalsTheWindowsMadeAloneAreTheTablesOnTheImport)
{
    db::Database b;
    abrirAno(b, u"ano-recusas-tabela.fdb"_s);
    const QString marco = u"032021"_s, empenho = u"EMPENHO"_s, anulacao = u"ESTORNOEMP"_s, liquidacao = u"LIQUIDACAO"_s,
                  restos = u"RESTOSAPG"_s, remanejamento = u"REMANEJAMENTO"_s, caixa = u"CAIXA"_s;
    // March's commitments of group 2 (its organs' GRUPO_CONT), and February's lowest of that block.
    const QSet<QString> grupo2 = numeros(b,
                                         u"select e.NEMP from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO "
                                         u"where e.MMAA = :m and o.GRUPO_CONT = 2"_s,
                                         {{u"m"_s, marco}});
    ASSERT_FALSE(grupo2.isEmpty()) << "março sem empenho do grupo 2";
    // A number left free below the highest of its month: a payroll
    // commitment deleted with its movements, as its window deletes it on
    // the day it was registered; the next month's commitment of its block
    // takes that number.
    db::Query livre(b);
    livre.setSql(
        u"select first 1 e.NEMP, e.MMAA, e.DATACAD from TBEMPENHO e where substring(e.NDESP from 5 for 2) in "
        u"('01', '03', '04', '05', '11', '16', '34') and e.NEMP < (select max(x.NEMP) from TBEMPENHO x where "
        u"x.MMAA = e.MMAA and x.NEMP / 1000000 = e.NEMP / 1000000) and exists (select 1 from TBEMPENHO y where "
        u"y.NEMP / 1000000 = e.NEMP / 1000000 and y.MMAA = lpad(cast(cast(substring(e.MMAA from 1 for 2) as "
        u"integer) + 1 as varchar(2)), 2, '0') || substring(e.MMAA from 3 for 4)) order by e.NEMP"_s);
    livre.open();
    ASSERT_FALSE(livre.eof()) << "nenhum empenho de folha abaixo do maior do seu mês";
    const QString numeroLivre = livre.field(0).asString().trimmed();
    const QString mesLivre = livre.field(1).asString().trimmed();
    const QString mesSeguinte = u"%1"_s.arg(mesLivre.left(2).toInt() + 1, 2, 10, QChar(u'0')) + mesLivre.mid(2);
    {
        test::ScriptedInteraction ui;
        ui.yes();
        ASSERT_TRUE(excluirEmpenho(b, numeroLivre.toInt(),
                                   {mesLivre, livre.field(2).asDate().toString(u"dd/MM/yyyy"_s), QString()}))
            << ui.messages().join(u'|').toStdString();
    }
    const QSet<QString> doBlocoNoMesSeguinte =
        numeros(b, u"select NEMP from TBEMPENHO where MMAA = :m and NEMP / 1000000 = :g"_s,
                {{u"m"_s, mesSeguinte}, {u"g"_s, numeroLivre.toLongLong() / 1000000}});
    // An annulment of March (group 2) moved onto a commitment of group 3:
    // one of February, stored, and one of March, in the set; its organ the
    // commitment's, dated on the month's last day (after either).
    const auto doGrupo3 = [&](const QString& mmaa) {
        const QString nemp =
            primeiro(b, u"select min(NEMP) from TBEMPENHO where MMAA = :m and NEMP between 3000001 and 3999999"_s,
                     {{u"m"_s, mmaa}});
        return std::pair{nemp,
                         primeiro(b, u"select ORGAO from TBEMPENHO where NEMP = :n"_s, {{u"n"_s, nemp.toLongLong()}})};
    };
    const auto [anterior3, orgaoAnterior3] = doGrupo3(u"022021"_s);
    const auto [mesmo3, orgaoMesmo3] = doGrupo3(marco);
    ASSERT_FALSE(anterior3.isEmpty());
    ASSERT_FALSE(mesmo3.isEmpty()) << "março sem empenho do grupo 3";
    const auto paraOEmpenho = [&](const QString& nemp, const QString& orgao) {
        return [=](QStringList& c) {
            c[indiceCampo(anulacao, "EMPENHO")] = nemp;
            c[indiceCampo(anulacao, "ORGAO")] = orgao;
            c[indiceCampo(anulacao, "DATA")] = u"31/03/2021"_s;
        };
    };
    // March's liquidations of commitments that are no payroll, of an earlier month and of March.
    const auto liquidadosSemFolha = [&](const char* comparacao) {
        return numeros(b,
                       u"select e.NEMP from TBEMPENHO e where substring(e.NDESP from 5 for 2) not in "
                       u"('01', '03', '04', '05', '08', '11', '16', '34') and e.MMAA %1 :m and exists (select 1 from "
                       u"TBLIQUIDACAO l where l.EMPENHO = e.NEMP and l.MMAA = :m)"_s.arg(QLatin1String(comparacao)),
                       {{u"m"_s, marco}});
    };
    const QSet<QString> semFolhaAnterior = liquidadosSemFolha("<"), semFolhaMesmo = liquidadosSemFolha("=");
    ASSERT_FALSE(semFolhaAnterior.isEmpty());
    ASSERT_FALSE(semFolhaMesmo.isEmpty());
    // Payments of a commitment whose invoice is required (element 30 of
    // those sub-elements), the commitment of an earlier month or of the
    // payment's: the first month holding each.
    const auto pagamentoComNota = [&](const char* comparacao) {
        const QString sql =
            u"select first 1 c.MMAA, c.NEMP from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and "
            u"c.OE = 1 and c.TPLANCAMENTO = 1 and substring(e.NDESP from 5 for 2) = '30' and e.SUBELEMENTO in "
            u"('001', '007', '009', '016') and e.TPMETA <> '8' and e.MMAA %1 c.MMAA order by c.ID"_s.arg(
                QLatin1String(comparacao));
        db::Query q(b);
        q.setSql(sql);
        q.open();
        return q.eof() ? std::pair<QString, QString>{}
                       : std::pair{q.field(0).asString().trimmed(), q.field(1).asString().trimmed()};
    };
    const auto [mesPagoAnterior, pagoAnterior] = pagamentoComNota("<");
    const auto [mesPagoMesmo, pagoMesmo] = pagamentoComNota("=");
    ASSERT_FALSE(mesPagoAnterior.isEmpty()) << "nenhum pagamento de empenho de mês anterior que pede nota";
    ASSERT_FALSE(mesPagoMesmo.isEmpty()) << "nenhum pagamento de empenho do mesmo mês que pede nota";
    const auto pagamentoDe = [&](const QString& nemp) {
        return [=](const QStringList& c) {
            return campo(c, caixa, "RD") == u"2" && campo(c, caixa, "OE") == u"1" &&
                   campo(c, caixa, "TPLANCAMENTO") == u"1" && campo(c, caixa, "NEMP") == nemp;
        };
    };
    // The reallocation of May: its supplemented line moved onto the annulled one's appropriation.
    const QString maio = u"052021"_s;
    const QStringList anuladaRem =
        linhaDoCaso(b, {"",
                        remanejamento,
                        "TIPO",
                        {},
                        {},
                        [&](const QStringList& c) { return campo(c, remanejamento, "TIPO") == u"A"; },
                        {},
                        maio});
    ASSERT_FALSE(anuladaRem.isEmpty()) << "maio sem remanejamento";
    const auto suplementadaDaMesma = [&](const QStringList& c) {
        return campo(c, remanejamento, "TIPO") == u"S" &&
               campo(c, remanejamento, "CODIGO") == campo(anuladaRem, remanejamento, "CODIGO");
    };
    const auto naDotacaoAnulada = [&](QStringList& c) {
        for (const char* coluna : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
            c[indiceCampo(remanejamento, coluna)] = campo(anuladaRem, remanejamento, coluna);
    };
    const QStringList resto = linhaDoCaso(b, {"", restos, "VALOR_RP_NP"});
    ASSERT_FALSE(resto.isEmpty());
    const QString outroNaoProcessado = campo(resto, restos, "VALOR_RP_NP") == u"1,00" ? u"2,00"_s : u"1,00"_s;
    const QString noBlocoDoGrupo3 = u"3999999"_s;
    const auto do2 = com(empenho, "NEMP", grupo2);
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a commitment of group 2 numbered in group 3's block",
         empenho,
         "NEMP",
         noBlocoDoGrupo3,
         regra_empenho::kForaDaFaixa,
         do2,
         {},
         marco},
        {"a commitment numbered below the month before's highest, a number left free",
         empenho,
         "NEMP",
         numeroLivre,
         regra_empenho::kForaDaCompetencia + mesSeguinte + u"."_s,
         com(empenho, "NEMP", doBlocoNoMesSeguinte),
         {},
         mesSeguinte},
        {"an annulment numbered 0", anulacao, "CODIGO", u"0"_s, regras::msgCodigoAnulacaoForaDoGrupo(2), {}, {}, marco},
        {"an annulment of group 2 of a commitment of group 3 stored before",
         anulacao,
         "EMPENHO",
         anterior3,
         kMsgEmpenhoForaDoGrupo,
         {},
         paraOEmpenho(anterior3, orgaoAnterior3),
         marco},
        {"an annulment of group 2 of a commitment of group 3 of the same set",
         anulacao,
         "EMPENHO",
         mesmo3,
         kMsgEmpenhoForaDoGrupo,
         {},
         paraOEmpenho(mesmo3, orgaoMesmo3),
         marco},
        {"a resto numbered 0", restos, "NEMP", u"0"_s, msgCampoRecusado(rotuloCampoRP(u"NEMP"_s))},
        {"a resto whose parts do not make what is left of it", restos, "VALOR_RP_NP", outroNaoProcessado,
         regras::kMsgInscricaoRestoIncorreta},
        {"a liquidation of a commitment stored before, no payroll, naming a group its unit lacks",
         liquidacao,
         "GRUPOFOLHA",
         u"999"_s,
         msgCampoRecusado(kRotuloGrupoFolha, kMsgInformeGrupoFolha),
         com(liquidacao, "EMPENHO", semFolhaAnterior),
         {},
         marco},
        {"a liquidation of a commitment of the same set, no payroll, naming a group its unit lacks",
         liquidacao,
         "GRUPOFOLHA",
         u"999"_s,
         msgCampoRecusado(kRotuloGrupoFolha, kMsgInformeGrupoFolha),
         com(liquidacao, "EMPENHO", semFolhaMesmo),
         {},
         marco},
        {"a reallocation of no kind",
         remanejamento,
         "TIPO",
         QString(),
         regras::kMsgTipoRemanejamentoInvalido,
         {},
         {},
         maio},
        {"a reallocation of a letter of 3 digits",
         remanejamento,
         "OFICIO",
         u"123"_s,
         kMsgOficioQuatroDigitos,
         {},
         {},
         maio},
        {"a reallocation onto the appropriation it leaves", remanejamento, "NDESP",
         campo(anuladaRem, remanejamento, "NDESP"), kMsgDotacaoIgualAnulacao, suplementadaDaMesma, naDotacaoAnulada,
         maio},
        {"a payment without the invoice its commitment stored before asks",
         caixa,
         "NUMERONF",
         QString(),
         kMsgNotaPagamentoObrigatoria,
         pagamentoDe(pagoAnterior),
         {},
         mesPagoAnterior},
        {"a payment without the invoice its commitment of the same set asks",
         caixa,
         "NUMERONF",
         QString(),
         kMsgNotaPagamentoObrigatoria,
         pagamentoDe(pagoMesmo),
         {},
         mesPagoMesmo},
    };
    conferirCasos(b, casos);
}

} // namespace

namespace {

// A commitment may not take its contract past its value, amendments
// included, counting what the contract's other commitments hold as the month
// leaves them: those of earlier months stored, those of the month in the set
// (the stored ones of the month give way), less their annulments up to it.
// The contract is set to that total (accepted) and to a cent less (refused,
// naming the commitment's value).
TEST_F(RecusasDaTabela, ACommitmentAboveItsContractIsRefusedAsTheSetLeavesIt)
{
    db::Database b;
    abrirAno(b, u"ano-contrato.fdb"_s);
    // A contract with a commitment in an earlier month and two in the month,
    // the latest such month (no later month names its rows).
    db::Query q(b);
    q.setSql(u"select first 1 e.MMAA, e.NEMP, e.NUMEROLICI, e.TPLICI, e.UND_GESTORA_LICI, e.FORNECEDOR "
             u"from TBEMPENHO e join TBLICIFORNEC f on f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and "
             u"f.UND_GESTORA = e.UND_GESTORA_LICI and f.FORNECEDOR = e.FORNECEDOR where f.DATA is not null and "
             u"(select count(*) from TBEMPENHO o where o.NUMEROLICI = e.NUMEROLICI and o.TPLICI = e.TPLICI and "
             u"o.UND_GESTORA_LICI = e.UND_GESTORA_LICI and o.FORNECEDOR = e.FORNECEDOR and o.MMAA = e.MMAA) > 1 "
             u"and exists (select 1 from TBEMPENHO o where o.NUMEROLICI = e.NUMEROLICI and o.TPLICI = e.TPLICI and "
             u"o.UND_GESTORA_LICI = e.UND_GESTORA_LICI and o.FORNECEDOR = e.FORNECEDOR and "
             u"substring(o.MMAA from 1 for 2) < substring(e.MMAA from 1 for 2)) order by e.MMAA desc, e.NEMP"_s);
    q.open();
    if (q.eof())
        GTEST_SKIP() << "o ano gerado não tem contrato com empenhos num mês anterior e dois no mesmo mês";
    const QString mes = q.field(0).asString().trimmed(), nemp = q.field(1).asString().trimmed();
    const db::Params contrato{{u"n"_s, q.field(2).asString().trimmed()},
                              {u"t"_s, q.field(3).asString().trimmed()},
                              {u"u"_s, q.field(4).asString().trimmed()},
                              {u"f"_s, q.field(5).asString().trimmed()}};
    db::Params meus = contrato;
    meus.emplace_back(u"m"_s, mes);
    meus.emplace_back(u"nemp"_s, nemp.toLongLong());
    const QString dosOutros = u"select NEMP from TBEMPENHO where NUMEROLICI = :n and TPLICI = :t and "
                              u"UND_GESTORA_LICI = :u and FORNECEDOR = :f and NEMP <> :nemp and "
                              u"MMAA <= :m"_s;
    const Currency valor =
        b.value(u"select VALOR from TBEMPENHO where NEMP = :n"_s, {{u"n"_s, nemp.toLongLong()}}).asCurrency();
    const Currency outros =
        b.value(u"select coalesce(sum(VALOR), 0) from TBEMPENHO where NEMP in (%1)"_s.arg(dosOutros), meus)
            .asCurrency() -
        b.value(u"select coalesce(sum(VALOR), 0) from TBESTORNOEMP where EMPENHO in (%1) and "
                u"MMAA <= :m"_s.arg(dosOutros),
                meus)
            .asCurrency();
    const Currency aditivos = b.value(u"select coalesce(sum(VALOR), 0) from TBADITIVOLICI where LICITACAO = :n and "
                                      u"TIPOLICI = :t and UND_GESTORA = :u and FORNECEDOR = :f"_s,
                                      contrato)
                                  .asCurrency();
    const auto contratarAte = [&](Currency total) {
        db::Params p = contrato;
        p.emplace_back(u"v"_s, total - aditivos);
        b.execute(u"update TBLICIFORNEC set VALOR = :v, VALOR_ANO_ANTERIOR = 0 where NUMERO = :n and TIPOLICI = :t "
                  u"and UND_GESTORA = :u and FORNECEDOR = :f"_s,
                  p);
    };
    const QString empenho = u"EMPENHO"_s;
    const QStringList linha = linhaDoCaso(b, {"", empenho, "NEMP", {}, {}, com(empenho, "NEMP", {nemp}), {}, mes});
    ASSERT_FALSE(linha.isEmpty());
    // A cent short: refused, in the window's words.
    contratarAte(valor + outros - Currency::fromCents(1));
    Empenho e;
    e.NUMEROLICI = contrato[0].second.asString();
    e.TPLICI = contrato[1].second.asString();
    e.VALOR = valor;
    ContratoLicitacaoEmpenho esperado;
    esperado.valorContrato = valor + outros - Currency::fromCents(1);
    esperado.totalEmpenhado = outros;
    const QString credor =
        primeiro(b, u"select NOME from TBFORNEC where CPFCNPJ = :f"_s, {{u"f"_s, contrato[3].second}});
    conferirCasos(b, {{"a commitment a cent above its contract",
                       empenho,
                       "VALOR",
                       campo(linha, empenho, "VALOR"),
                       mensagemExcessoContrato(e, credor, esperado),
                       com(empenho, "NEMP", {nemp}),
                       {},
                       mes}});
    // At the contract: the rules let the month through (a later month that
    // names its rows may still hold the deletion back, which comes after them).
    contratarAte(valor + outros);
    const QString pasta = pasta_->filePath(u"contrato-no-limite"_s);
    copiarConjunto(conjuntoExportado(b, mes), pasta, mes);
    const Resultado r = importar(b, mes, pasta);
    EXPECT_NE(r.resultado, intercambio::ResultadoImportacao::ArquivosRecusados) << r.log.join(u'\n').toStdString();
    EXPECT_FALSE(r.log.contains(intercambio::kLinhaImportacaoForaDasRegras)) << r.log.join(u'\n').toStdString();
}

} // namespace

// The links the interchange files do not carry (a carried reconciliation
// item's source, a reversal's reversed movement) come back after an import:
// December of the generated year, with an item carried from November, an
// extra-budget reversal and the reversal of a November transfer made by the
// windows' own functions, exported and imported back over the same year.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "VinculosTeste.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "interchange/VinculosImportacao.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/LancamentoCaixa.h"
#include "treasury/Transferencia.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString kDezembro = u"122021"_s;

ResultadoImportacao importarDezembroVinculos(db::Database& b, const QString& pasta, const QString& programa)
{
    ctx().CompetenciaAtual = kDezembro;
    ContextoRotinas contexto;
    contexto.competencia = kDezembro;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = programa + u"/"_s;
    const OpcoesImportacao opcoes{pasta, kDezembro, u"201001"_s};
    test::ScriptedInteraction interacao;
    interacao.yes();
    QStringList log;
    const auto linha = [&log](const QString& l) { log << l; };
    auto leitores = leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
    const auto r = importarCompetencia(b, contexto, opcoes, {[&log] { log.clear(); }, linha}, leitores,
                                       [](const QString&) { return ResultadoBackup::Realizado; });
    EXPECT_EQ(r, ResultadoImportacao::Concluida) << log.join(u'\n').toStdString();
    return r;
}

TEST(VinculosImportacao, CarriedItemsAndReversalsNameTheirSourceAgainAfterARoundTrip)
{
    QTemporaryDir pasta;
    db::Database b;
    test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    ctx().CompetenciaAtual = kDezembro;
    const QDate hoje(2021, 12, 31);

    // Two equal pending November items of a bank account (two bank fees of
    // one day), as the reconciliation window saves them; the first carried
    // into December by the carry-over.
    const db::Value conta =
        b.value(u"select first 1 CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is not "
                u"null and BANCO <> '000' and CA = '1' and GRUPO_CONTA is not null order by CODIGO"_s);
    if (conta.isNull())
        GTEST_SKIP() << "o ano gerado não tem conta bancária ativa";
    const int grupo = b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, conta}}).asInt();
    ItemConciliacao tarifa;
    tarifa.PCONTAS = conta.asInt();
    tarifa.TIPO = u"3"_s;
    tarifa.DESCRICAO = u"TARIFA BANCÁRIA"_s;
    tarifa.DTCONCILIACAO = QDate(2021, 11, 30);
    tarifa.DTDOCUMENTO = QDate(2021, 11, 29);
    tarifa.VALOR = Currency::fromCents(1290);
    const ContextoConciliacao novembro{u"112021"_s, grupo, u"00000000191"_s, QDate(2021, 11, 30)};
    const int item = gravarItemConciliacao(b, tarifa, novembro);
    const int outraTarifa = gravarItemConciliacao(b, tarifa, novembro);
    const ContextoConciliacao conciliacao{kDezembro, grupo, u"00000000191"_s, hoje};
    const auto oferecido = [&](int codigo) {
        for (const ItemConciliacao& i : itensParaTransportar(b, conciliacao))
            if (i.CODIGO == codigo)
                return true;
        return false;
    };
    ASSERT_TRUE(oferecido(item));
    ASSERT_EQ(transportarItensConciliacao(b, {item}, conciliacao), 1);
    ASSERT_FALSE(oferecido(item));
    ASSERT_TRUE(oferecido(outraTarifa));
    const db::Params doItem = {{u"c"_s, item}};
    const QString copiasDoItem = uR"(
select count(*) from TBCONCILIACAO d join TBCONCILIACAO n on n.CODIGO = :c
 where d.MMAA = '122021' and d.PCONTAS = n.PCONTAS and d.TIPO = n.TIPO and d.VALOR = n.VALOR
   and coalesce(trim(d.CHEQUE), '') = coalesce(trim(n.CHEQUE), '')
   and coalesce(trim(d.DOCUMENTO), '') = coalesce(trim(n.DOCUMENTO), '')
   and d.DTDOCUMENTO is not distinct from n.DTDOCUMENTO)"_s;
    const qint64 copias = b.value(copiasDoItem, doItem).asInteger();

    // A December extra-budget expense, on the accounts of one of the year's,
    // saved and reversed by the extra-budget window's functions.
    db::Query modelo(b);
    modelo.setSql(uR"(
select first 1 c.CHAVE, c.CODCONTA, c.TPPAGO, c.FORNECEDOR from TBCAIXA c
  join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.OE = 2 and c.RD = 2 and c.RETENCAO = 'N' and c.TPLANCAMENTO = 1 and p.GRUPO_CONTA is not null
 order by c.ID)"_s);
    modelo.open();
    if (modelo.eof())
        GTEST_SKIP() << "o ano gerado não tem despesa extra-orçamentária";
    const OperadorExtra opExtra{kDezembro, u"00000000191"_s, u"TESTE"_s, hoje, u"N"_s};
    EntradaDespesaExtra despesa;
    despesa.chave = modelo.field(0).asInt();
    despesa.conta = modelo.field(1).asInt();
    despesa.fonte = modelo.field(2).asString().trimmed();
    despesa.fornecedor = modelo.field(3).asString().trimmed();
    despesa.anoRetencao = u"2021"_s;
    despesa.competenciaRef = u"112021"_s;
    despesa.docDebAut = u"4040"_s;
    despesa.historico = u"RECOLHIMENTO DO ISS RETIDO EM NOVEMBRO"_s;
    despesa.data = QDate(2021, 12, 10);
    despesa.valor = Currency::fromCents(8540);
    modelo.close();
    std::vector<int> gravada;
    {
        test::ScriptedInteraction ui;
        ui.yes();
        gravada = salvarDespesaExtra(b, despesa, {}, opExtra);
        ASSERT_EQ(gravada.size(), 1u) << ui.messages().join(u'\n').toStdString();
    }
    const db::Value extra =
        b.value(u"select ID from TBCAIXA where CODIGO = :c and RD = 2 and OE = 2"_s, {{u"c"_s, gravada.front()}});
    const int grupoExtra =
        b.value(u"select p.GRUPO_CONTA from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA where c.ID = :id"_s,
                {{u"id"_s, extra}})
            .asInt();
    const QString chaveExtra =
        b.value(u"select CHAVE from TBCAIXA where ID = :id"_s, {{u"id"_s, extra}}).asString().trimmed();
    const auto paraEstorno = [&] {
        QStringList r;
        for (const MovimentoExtra& m : movimentosParaEstorno(b, 2, {}, chaveExtra, kDezembro, grupoExtra))
            r << test::descricaoCaixaVinculo(b, m.id);
        r.sort();
        return r;
    };
    const QStringList antesDoEstorno = paraEstorno();
    const QString estornado = test::descricaoCaixaVinculo(b, extra.asInteger());
    ASSERT_TRUE(antesDoEstorno.contains(estornado));
    {
        test::ScriptedInteraction ui;
        ui.yes();
        ASSERT_EQ(gravarEstornosExtra(b, 2, {static_cast<int>(extra.asInteger())}, QDate(2021, 12, 20),
                                      u"RECOLHIMENTO EM DUPLICIDADE"_s, opExtra)
                      .size(),
                  1u);
    }
    const QStringList depoisDoEstorno = paraEstorno();
    ASSERT_FALSE(depoisDoEstorno.contains(estornado));

    // A November transfer reversed in December.
    const db::Value transferencia = b.value(u"select first 1 CODIGO from TBCAIXA where RD = 3 and TPLANCAMENTO = 1 "
                                            u"and MMAA = '112021' order by CODIGO"_s);
    if (transferencia.isNull())
        GTEST_SKIP() << "o ano gerado não tem transferência em novembro";
    const OperadorCaixa op{kDezembro, u"2"_s, u"00000000191"_s, u"TESTE"_s, hoje};
    {
        test::ScriptedInteraction ui;
        ui.yes();
        estornarTransferencia(b, transferencia.asInt(), u"15/12/2021"_s, op, u"N"_s);
    }
    const QString transferenciaEstornada = test::descricaoCaixaVinculo(
        b, b.value(u"select ID from TBCAIXA where RD = 3 and CODIGO = :c"_s, {{u"c"_s, transferencia}}).asInteger());

    const QStringList vinculosAntes = test::vinculosEstornos(b);
    const QStringList origensAntes = test::vinculosConciliacao(b);
    ASSERT_TRUE(vinculosAntes.filter(u" -> "_s + transferenciaEstornada).size() == 1)
        << vinculosAntes.join(u'\n').toStdString();

    const QString exportado = pasta.filePath(u"dezembro"_s);
    QDir().mkpath(exportado);
    {
        test::ScriptedInteraction ui;
        SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        exportarCompetencia(b, {exportado, kDezembro, u"201001"_s, false}, saida);
    }
    ASSERT_EQ(importarDezembroVinculos(b, exportado, pasta.path()), ResultadoImportacao::Concluida);

    // The carry-over offers nothing of what it carried, copies it no second
    // time if asked, and December holds the item once.
    EXPECT_FALSE(oferecido(item));
    EXPECT_TRUE(oferecido(outraTarifa)); // its equal was not carried: one source for one copy
    EXPECT_EQ(transportarItensConciliacao(b, {item}, conciliacao), 0);
    EXPECT_EQ(b.value(copiasDoItem, doItem).asInteger(), copias);
    ASSERT_EQ(copias, 1);
    // Nothing reversed is offered again.
    EXPECT_EQ(paraEstorno(), depoisDoEstorno);
    {
        test::ScriptedInteraction ui;
        ui.yes();
        try {
            estornarTransferencia(b, transferencia.asInt(), u"16/12/2021"_s, op, u"N"_s);
            ADD_FAILURE() << "a transferência estornada foi estornada de novo";
        } catch (const RecusaCaixa& e) {
            EXPECT_EQ(e.texto(), kMsgTransferenciaJaEstornada);
        }
    }
    // Every link of the year as it was, each reversal with its reversed
    // movement and each item with its source, told by their columns.
    EXPECT_EQ(test::vinculosEstornos(b).join(u'\n').toStdString(), vinculosAntes.join(u'\n').toStdString());
    EXPECT_EQ(test::vinculosConciliacao(b).join(u'\n').toStdString(), origensAntes.join(u'\n').toStdString());

    // November imported again gives its items new codes: December's copy,
    // left naming a code no longer there, finds its source again (and a
    // December reversal of a November transfer likewise).
    const qint64 novoCodigo = b.value(u"select max(CODIGO) + 1 from TBCONCILIACAO"_s).asInteger();
    const qint64 novoId = b.value(u"select max(ID) + 1 from TBCAIXA"_s).asInteger();
    b.atomically([&](db::Transaction& t) {
        b.execute(u"update TBCONCILIACAO set CODIGO = :n where CODIGO = :c"_s, {{u"n"_s, novoCodigo}, {u"c"_s, item}},
                  &t);
        b.execute(u"update TBCAIXA set ID = :n where RD = 3 and TPLANCAMENTO = 1 and CODIGO = :c"_s,
                  {{u"n"_s, novoId}, {u"c"_s, transferencia}}, &t);
        EXPECT_EQ(religarCopiasConciliacao(b, t, u"112021"_s), 1);
        EXPECT_EQ(religarEstornosCaixa(b, t, u"112021"_s), 1);
    });
    EXPECT_EQ(test::vinculosConciliacao(b).join(u'\n').toStdString(), origensAntes.join(u'\n').toStdString());
    EXPECT_EQ(test::vinculosEstornos(b).join(u'\n').toStdString(), vinculosAntes.join(u'\n').toStdString());
}

// Twins: two movements or items equal in amount and accounts, told apart
// only by what a reversal or a carried copy repeats of its own source. After
// December goes out and comes back, each link names its own twin: nothing
// reversed is offered or reversed again, nothing carried is offered again,
// nothing left behind is lost.
struct AnoGemeos {
    db::Database& b;
    QString pasta;
    int grupo = 0; // the work group of the accounts used
};

// Per case: makes the twins and their link in the year, and answers the
// check to run after the round trip.
using CasoGemeos = std::function<std::function<void()>(AnoGemeos&)>;

// Two equal extra-budget expenses of one account, a day apart (their
// documents, "DE-" and their code, differ), the first or both reversed.
CasoGemeos despesasGemeas(bool ambasEstornadas)
{
    return [ambasEstornadas](AnoGemeos& a) -> std::function<void()> {
        db::Query modelo(a.b);
        modelo.setSql(uR"(
select first 1 c.CHAVE, c.CODCONTA, c.TPPAGO, c.FORNECEDOR, p.GRUPO_CONTA from TBCAIXA c
  join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR join TBPCONTAS p on p.CODIGO = c.CODCONTA
 where c.OE = 2 and c.RD = 2 and c.RETENCAO = 'N' and c.TPLANCAMENTO = 1 and p.GRUPO_CONTA is not null
 order by c.ID)"_s);
        modelo.open();
        if (modelo.eof())
            return {};
        const OperadorExtra op{kDezembro, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31), u"N"_s};
        EntradaDespesaExtra despesa;
        despesa.chave = modelo.field(0).asInt();
        despesa.conta = modelo.field(1).asInt();
        despesa.fonte = modelo.field(2).asString().trimmed();
        despesa.fornecedor = modelo.field(3).asString().trimmed();
        a.grupo = modelo.field(4).asInt();
        despesa.anoRetencao = u"2021"_s;
        despesa.competenciaRef = u"112021"_s;
        despesa.docDebAut = u"4040"_s;
        despesa.historico = u"RECOLHIMENTO DE GPS"_s;
        despesa.valor = Currency::fromCents(867608);
        std::vector<int> ids;
        for (const int dia : {9, 10}) {
            despesa.data = QDate(2021, 12, dia);
            test::ScriptedInteraction ui;
            ui.yes();
            const std::vector<int> codigo = salvarDespesaExtra(a.b, despesa, {}, op);
            EXPECT_EQ(codigo.size(), 1u) << ui.messages().join(u'\n').toStdString();
            if (codigo.size() != 1)
                return {};
            ids.push_back(
                a.b.value(u"select ID from TBCAIXA where CODIGO = :c and RD = 2"_s, {{u"c"_s, codigo[0]}}).asInt());
        }
        const std::vector<int> estornar = ambasEstornadas ? ids : std::vector<int>{ids[0]};
        for (const int id : estornar) {
            test::ScriptedInteraction ui;
            ui.yes();
            EXPECT_EQ(gravarEstornosExtra(a.b, 2, {id}, QDate(2021, 12, 20), u"PAGO EM DUPLICIDADE"_s, op).size(), 1u);
        }
        const QString chave = QString::number(despesa.chave);
        const auto oferecidos = [&a, chave] {
            QStringList r;
            for (const MovimentoExtra& m : movimentosParaEstorno(a.b, 2, {}, chave, kDezembro, a.grupo))
                r << test::descricaoCaixaVinculo(a.b, m.id);
            r.sort();
            return r;
        };
        const QString primeira = test::descricaoCaixaVinculo(a.b, ids[0]);
        const QString segunda = test::descricaoCaixaVinculo(a.b, ids[1]);
        const QStringList antes = oferecidos();
        EXPECT_FALSE(antes.contains(primeira));
        EXPECT_EQ(antes.contains(segunda), !ambasEstornadas);
        return [oferecidos, antes] { EXPECT_EQ(oferecidos(), antes); };
    };
}

// Two equal transfers between the same accounts, a day apart, told apart by
// their cheques; the first reversed.
std::function<void()> transferenciasGemeas(AnoGemeos& a)
{
    db::Query modelo(a.b);
    modelo.setSql(uR"(
select first 1 c.CODCONTA, c.CHAVE, c.TPPAGO, c.DETALHE_FT, c.FORNECEDOR, p.TIPOCONTA, d.TIPOCONTA, p.GRUPO_CONTA
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA join TBPCONTAS d on d.CODIGO = c.CHAVE
 where c.RD = 3 and c.TPLANCAMENTO = 1 and p.GRUPO_CONTA is not null order by c.ID)"_s);
    modelo.open();
    if (modelo.eof())
        return {};
    Transferencia t;
    t.codConta = modelo.field(0).asInt();
    t.chave = modelo.field(1).asInt();
    t.tipo = modelo.field(5).asString().trimmed() == u"1" && modelo.field(6).asString().trimmed() == u"1" ? 2 : 1;
    t.tpPago = modelo.field(2).asString().trimmed();
    t.detalheFt = modelo.field(3).isNull() ? u"0000"_s : modelo.field(3).asString().trimmed();
    t.fornecedor = modelo.field(4).asString().trimmed();
    if (t.fornecedor.isEmpty())
        t.fornecedor = a.b.value(u"select first 1 CPFCNPJ from TBFORNEC order by CODIGO"_s).asString().trimmed();
    t.historico = u"REPASSE MENSAL"_s;
    t.valor = Currency::fromCents(1250000);
    a.grupo = modelo.field(7).asInt();
    const OperadorCaixa op{kDezembro, u"2"_s, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)};
    std::vector<int> codigos;
    for (const auto& [dia, cheque] : {std::pair{6, u"000101"_s}, std::pair{7, u"000202"_s}}) {
        t.dataMov = QDate(2021, 12, dia);
        t.cheque = cheque;
        test::ScriptedInteraction ui;
        ui.yes();
        try {
            codigos.push_back(gravarTransferencia(a.b, t, op, a.grupo, u"N"_s));
        } catch (const RecusaCaixa& e) {
            ADD_FAILURE() << e.texto().toStdString();
            return {};
        }
    }
    {
        test::ScriptedInteraction ui;
        ui.yes();
        estornarTransferencia(a.b, codigos[0], u"20/12/2021"_s, op, u"N"_s);
    }
    return [&a, op] {
        // The import gave the transfer a new code: found by its cheque.
        const int codigo = a.b.value(u"select CODIGO from TBCAIXA where RD = 3 and TPLANCAMENTO = 1 and MMAA = "
                                     u"'122021' and CHEQUE = '000101' and DATAMOV = '2021-12-06'"_s)
                               .asInt();
        test::ScriptedInteraction ui;
        ui.yes();
        try {
            estornarTransferencia(a.b, codigo, u"21/12/2021"_s, op, u"N"_s);
            ADD_FAILURE() << "a transferência estornada foi estornada de novo";
        } catch (const RecusaCaixa& e) {
            EXPECT_EQ(e.texto().toStdString(), kMsgTransferenciaJaEstornada.toStdString());
        }
    };
}

// Two pending November bank fees of one account, equal but for their
// descriptions, the second carried into December.
std::function<void()> tarifasGemeas(AnoGemeos& a)
{
    const db::Value conta =
        a.b.value(u"select first 1 CODIGO from TBPCONTAS where TIPOCONTA = '1' and CONTA is not "
                  u"null and BANCO <> '000' and CA = '1' and GRUPO_CONTA is not null order by CODIGO"_s);
    if (conta.isNull())
        return {};
    a.grupo = a.b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, conta}}).asInt();
    ItemConciliacao tarifa;
    tarifa.PCONTAS = conta.asInt();
    tarifa.TIPO = u"3"_s;
    tarifa.DTCONCILIACAO = QDate(2021, 11, 30);
    tarifa.DTDOCUMENTO = QDate(2021, 11, 29);
    tarifa.VALOR = Currency::fromCents(2590);
    const ContextoConciliacao novembro{u"112021"_s, a.grupo, u"00000000191"_s, QDate(2021, 11, 30)};
    tarifa.DESCRICAO = u"TARIFA A"_s;
    const int tarifaA = gravarItemConciliacao(a.b, tarifa, novembro);
    tarifa.DESCRICAO = u"TARIFA B"_s;
    const int tarifaB = gravarItemConciliacao(a.b, tarifa, novembro);
    const ContextoConciliacao dezembro{kDezembro, a.grupo, u"00000000191"_s, QDate(2021, 12, 31)};
    EXPECT_EQ(transportarItensConciliacao(a.b, {tarifaB}, dezembro), 1);
    const auto oferecidos = [&a, dezembro] {
        QList<int> r;
        for (const ItemConciliacao& i : itensParaTransportar(a.b, dezembro))
            r << i.CODIGO;
        return r;
    };
    EXPECT_TRUE(oferecidos().contains(tarifaA));
    EXPECT_FALSE(oferecidos().contains(tarifaB));
    return [&a, oferecidos, tarifaA, tarifaB, dezembro] {
        EXPECT_TRUE(oferecidos().contains(tarifaA)) << "TARIFA A, nunca transportada, não é mais oferecida";
        EXPECT_FALSE(oferecidos().contains(tarifaB)) << "TARIFA B, já transportada, é oferecida de novo";
        EXPECT_EQ(transportarItensConciliacao(a.b, {tarifaB}, dezembro), 0);
    };
}

TEST(VinculosImportacao, TwinsKeepTheirOwnLinkThroughARoundTrip)
{
    const struct {
        const char* nome;
        CasoGemeos preparar;
    } casos[] = {
        {"despesas extra-orçamentárias gêmeas, a primeira estornada", despesasGemeas(false)},
        {"despesas extra-orçamentárias gêmeas, ambas estornadas", despesasGemeas(true)},
        {"transferências gêmeas de cheques diferentes, a primeira estornada", transferenciasGemeas},
        {"tarifas gêmeas de descrições diferentes, a segunda transportada", tarifasGemeas},
    };
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        db::Database b;
        test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
        ctx().CompetenciaAtual = kDezembro;
        AnoGemeos ano{b, pasta.path()};
        const std::function<void()> conferir = c.preparar(ano);
        ASSERT_TRUE(conferir) << "o ano gerado não tem o que o caso precisa";
        const QStringList estornos = test::vinculosEstornos(b);
        const QStringList origens = test::vinculosConciliacao(b);
        const QString exportado = pasta.filePath(u"dezembro"_s);
        QDir().mkpath(exportado);
        {
            test::ScriptedInteraction ui;
            SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            exportarCompetencia(b, {exportado, kDezembro, u"201001"_s, false}, saida);
        }
        ASSERT_EQ(importarDezembroVinculos(b, exportado, pasta.path()), ResultadoImportacao::Concluida);
        EXPECT_EQ(test::vinculosEstornos(b).join(u'\n').toStdString(), estornos.join(u'\n').toStdString());
        EXPECT_EQ(test::vinculosConciliacao(b).join(u'\n').toStdString(), origens.join(u'\n').toStdString());
        conferir();
    }
}

} // namespace

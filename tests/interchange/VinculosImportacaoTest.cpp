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
#include "treasury/LancamentoContabil.h"
#include "treasury/Transferencia.h"
#include "treasury/conciliacao/Conciliacao.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>
#include <tuple>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString kDezembro = u"122021"_s;

// December imported from `pasta`; a set without the record of its export
// (`semRegistro`) is imported all the same when asked. The run's log in `log`.
ResultadoImportacao importarDezembroVinculos(db::Database& b, const QString& pasta, const QString& programa,
                                             bool semRegistro = false, QStringList* log = nullptr)
{
    ctx().CompetenciaAtual = kDezembro;
    // Whatever work group the session is in (the last one of the year's
    // organs here), the import judges each row by its own.
    ctx().GrupoTrabalho = b.value(u"select max(GRUPO_CONT) from TBORGAO"_s).asInt();
    ContextoRotinas contexto;
    contexto.competencia = kDezembro;
    contexto.idUnidade = u"01"_s;
    contexto.pastaPrograma = programa + u"/"_s;
    const OpcoesImportacao opcoes{pasta, kDezembro, u"201001"_s};
    test::ScriptedInteraction interacao;
    interacao.yes();
    if (semRegistro)
        interacao.yes();
    QStringList linhas;
    const auto linha = [&linhas](const QString& l) { linhas << l; };
    auto leitores = leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
    const auto r = importarCompetencia(b, contexto, opcoes, {[&linhas] { linhas.clear(); }, linha}, leitores,
                                       [](const QString&) { return ResultadoBackup::Realizado; });
    EXPECT_EQ(r, semRegistro ? ResultadoImportacao::ConcluidaSemConferencia : ResultadoImportacao::Concluida)
        << linhas.join(u'\n').toStdString();
    if (log)
        *log = linhas;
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
    const auto modelo = test::extraModelo<EntradaDespesaExtra>(b);
    if (!modelo)
        GTEST_SKIP() << "o ano gerado não tem despesa extra-orçamentária";
    const OperadorExtra opExtra{kDezembro, u"00000000191"_s, u"TESTE"_s, hoje};
    EntradaDespesaExtra despesa = modelo->entrada;
    despesa.anoRetencao = u"2021"_s;
    despesa.competenciaRef = u"112021"_s;
    despesa.docDebAut = u"4040"_s;
    despesa.historico = u"RECOLHIMENTO DO ISS RETIDO EM NOVEMBRO"_s;
    despesa.data = QDate(2021, 12, 10);
    despesa.valor = Currency::fromCents(8540);
    std::vector<int> gravada;
    {
        test::ScriptedInteraction ui;
        ui.yes();
        test::sessaoNoGrupoDaConta(b, despesa.conta);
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
        test::sessaoNoGrupoDaConta(b, despesa.conta);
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
    ASSERT_EQ(test::recusaEstornoTransferencia(b, transferencia.asInt(), u"15/12/2021"_s, op).toStdString(), "");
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
    EXPECT_EQ(test::recusaEstornoTransferencia(b, transferencia.asInt(), u"16/12/2021"_s, op).toStdString(),
              kMsgTransferenciaJaEstornada.toStdString())
        << "a transferência estornada foi estornada de novo";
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
    // The set comes back as another program writes it: without the links
    // the records cannot carry and without the record of its export.
    bool semVinculos = false;
    QStringList log; // the import's, for the check
    // What the year goes through between the export and the import.
    std::function<void()> antesDaImportacao = {};
};

// Per case: makes the twins and their link in the year, and answers the
// check to run after the round trip.
using CasoGemeos = std::function<std::function<void()>(AnoGemeos&)>;

const OperadorExtra kOperadorDezembro{kDezembro, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)};

// An extra-budget expense on the accounts, fonte and creditor of one of the
// year's, on a bank account of a work group (a.grupo).
std::optional<EntradaDespesaExtra> despesaModelo(AnoGemeos& a)
{
    const auto modelo = test::extraModelo<EntradaDespesaExtra>(a.b);
    if (!modelo)
        return std::nullopt;
    a.grupo = modelo->grupo;
    return modelo->entrada;
}

// The expenses saved by the extra-budget window's function, and the first
// (or every one) reversed on 20 December by its reversal function: their
// IDs, none when one was not saved.
std::vector<int> despesasEstornadas(AnoGemeos& a, const std::vector<EntradaDespesaExtra>& despesas, bool todas)
{
    std::vector<int> ids;
    for (const EntradaDespesaExtra& despesa : despesas) {
        test::ScriptedInteraction ui;
        ui.yes();
        test::sessaoNoGrupoDaConta(a.b, despesa.conta);
        const std::vector<int> codigo = salvarDespesaExtra(a.b, despesa, {}, kOperadorDezembro);
        EXPECT_EQ(codigo.size(), 1u) << ui.messages().join(u'\n').toStdString();
        if (codigo.size() != 1)
            return {};
        ids.push_back(
            a.b.value(u"select ID from TBCAIXA where CODIGO = :c and RD = 2"_s, {{u"c"_s, codigo[0]}}).asInt());
    }
    for (const int id : todas ? ids : std::vector<int>{ids.front()}) {
        test::sessaoNoGrupoDaConta(
            a.b, a.b.value(u"select CODCONTA from TBCAIXA where ID = :id"_s, {{u"id"_s, id}}).asInt());
        test::ScriptedInteraction ui;
        ui.yes();
        EXPECT_EQ(
            gravarEstornosExtra(a.b, 2, {id}, QDate(2021, 12, 20), u"PAGO EM DUPLICIDADE"_s, kOperadorDezembro).size(),
            1u);
    }
    return ids;
}

// The December movements the extra-budget reversal window offers on the
// account `chave`, told by their columns but those of `fora`, sorted.
QStringList oferecidosParaEstorno(AnoGemeos& a, int chave, const QStringList& fora = {})
{
    QStringList r;
    const auto d = test::descricoesVinculo(a.b, u"TBCAIXA"_s, u"ID"_s, test::foraVinculoCaixa() + fora);
    for (const MovimentoExtra& m : movimentosParaEstorno(a.b, 2, {}, QString::number(chave), kDezembro, a.grupo))
        r << d.value(m.id);
    r.sort();
    return r;
}

// Two equal extra-budget expenses of one account, a day apart (their
// documents, "DE-" and their code, differ), the first or both reversed.
CasoGemeos despesasGemeas(bool ambasEstornadas)
{
    return [ambasEstornadas](AnoGemeos& a) -> std::function<void()> {
        std::optional<EntradaDespesaExtra> modelo = despesaModelo(a);
        if (!modelo)
            return {};
        EntradaDespesaExtra despesa = *modelo;
        despesa.anoRetencao = u"2021"_s;
        despesa.competenciaRef = u"112021"_s;
        despesa.docDebAut = u"4040"_s;
        despesa.historico = u"RECOLHIMENTO DE GPS"_s;
        despesa.valor = Currency::fromCents(867608);
        std::vector<EntradaDespesaExtra> despesas;
        for (const int dia : {9, 10}) {
            despesa.data = QDate(2021, 12, dia);
            despesas.push_back(despesa);
        }
        const std::vector<int> ids = despesasEstornadas(a, despesas, ambasEstornadas);
        if (ids.empty())
            return {};
        const auto oferecidos = [&a, chave = despesa.chave] { return oferecidosParaEstorno(a, chave); };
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
    std::optional<test::TransferenciaModelo> modelo = test::transferenciaModelo(a.b);
    if (!modelo)
        return {};
    Transferencia t = modelo->t;
    t.historico = u"REPASSE MENSAL"_s;
    t.valor = Currency::fromCents(1250000);
    a.grupo = modelo->grupo;
    const OperadorCaixa op{kDezembro, u"2"_s, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)};
    std::vector<int> codigos;
    for (const auto& [dia, cheque] : {std::pair{6, u"000101"_s}, std::pair{7, u"000202"_s}}) {
        t.dataMov = QDate(2021, 12, dia);
        t.cheque = cheque;
        codigos.push_back(test::gravarTransferenciaTeste(a.b, t, op, a.grupo));
        if (codigos.back() == 0)
            return {};
    }
    EXPECT_EQ(test::recusaEstornoTransferencia(a.b, codigos[0], u"20/12/2021"_s, op).toStdString(), "");
    return [&a, op] {
        // The import gave the transfer a new code: found by its cheque.
        const int codigo = test::transferenciaDeDezembro(a.b, u"000101"_s, QDate(2021, 12, 6));
        EXPECT_EQ(test::recusaEstornoTransferencia(a.b, codigo, u"21/12/2021"_s, op).toStdString(),
                  kMsgTransferenciaJaEstornada.toStdString())
            << "a transferência estornada foi estornada de novo";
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

// A second fonte of the year (detail 0000), linked to the accounts as the
// chart's fonte links are, for twins that differ by their fonte.
QString outraFonte(db::Database& b, const QString& fonte, const QList<int>& contas)
{
    // One the accounts do not hold as inactive: the chart keeps such a
    // link, and the bank's fonte list would not offer it.
    QStringList codigos;
    for (const int conta : contas)
        codigos << QString::number(conta);
    const QString outra =
        b.value(u"select first 1 c.TPPAGO from TBCAIXA c where c.TPPAGO is not null and c.TPPAGO <> :f and "
                u"c.DETALHE_FT = '0000' and not exists (select 1 from TBTPPAGO v where v.TPPAGO = c.TPPAGO and "
                u"v.ATIVA = 'N' and v.PCONTAS in (%1)) group by c.TPPAGO order by count(*) desc, c.TPPAGO"_s.arg(
                    codigos.isEmpty() ? u"0"_s : codigos.join(u", ")),
                {{u"f"_s, fonte}})
            .asString()
            .trimmed();
    if (!outra.isEmpty())
        b.atomically([&](db::Transaction& t) {
            for (const int conta : contas)
                vincularFonteConta(b, t, conta, outra);
        });
    return outra;
}

// Two extra-budget expenses of one account and amount, a day apart, of
// other reference months and fontes, the earlier or both reversed. The
// window writes their documents from their codes; the set of another
// program carries them equal ("DE-GEMEAS"): the reversal's reference month
// and fonte are left to tell them apart.
CasoGemeos despesasDeReferenciasEFontesDiferentes(bool ambasEstornadas)
{
    return [ambasEstornadas](AnoGemeos& a) -> std::function<void()> {
        std::optional<EntradaDespesaExtra> modelo = despesaModelo(a);
        if (!modelo)
            return {};
        EntradaDespesaExtra despesa = *modelo;
        const QString fonte = despesa.fonte;
        const QString segunda = outraFonte(a.b, fonte, {despesa.conta});
        if (segunda.isEmpty())
            return {};
        despesa.anoRetencao = u"2021"_s;
        despesa.docDebAut = u"5050"_s;
        despesa.historico = u"RECOLHIMENTO DE ISS RETIDO"_s;
        despesa.valor = Currency::fromCents(431275);
        std::vector<EntradaDespesaExtra> despesas;
        for (const auto& [dia, f, referencia] :
             {std::tuple{9, fonte, u"102021"_s}, std::tuple{10, segunda, u"112021"_s}}) {
            despesa.data = QDate(2021, 12, dia);
            despesa.fonte = f;
            despesa.competenciaRef = referencia;
            despesas.push_back(despesa);
        }
        const std::vector<int> ids = despesasEstornadas(a, despesas, ambasEstornadas);
        if (ids.empty())
            return {};
        const QStringList fora = {u"DOC"_s};
        const auto oferecidos = [&a, chave = despesa.chave, fora] { return oferecidosParaEstorno(a, chave, fora); };
        const QStringList antes = oferecidos();
        const QString segundaDespesa =
            test::descricoesVinculo(a.b, u"TBCAIXA"_s, u"ID"_s, test::foraVinculoCaixa() + fora).value(ids[1]);
        EXPECT_EQ(antes.contains(segundaDespesa), !ambasEstornadas);
        return
            [oferecidos, antes] { EXPECT_EQ(oferecidos().join(u'\n').toStdString(), antes.join(u'\n').toStdString()); };
    };
}

// What tells two transfers apart besides their code.
enum class DiferencaTransferencias {
    Data,  // a day apart, the first reversed
    Fonte, // on one day, of two fontes (a transfer's reversal repeats its fonte), the second reversed
    Nada,  // on one day, of one fonte, the second reversed: only their place in the month
    // As Nada, the reversal dated the month's last day: the month's last row.
    NadaEstornoNoFim,
    // November's, a day apart, the first reversed in December; a November
    // transfer dated before them, typed before the export, is deleted before
    // the import, so their places in November are no longer those the set
    // names.
    DataEmNovembro,
};

// Two transfers between the same accounts of one amount, cheque and
// document, told apart by `diferenca` only. What the reversal repeats tells
// the fontes apart; the set's links tell the dates and the places in the
// month, and without them the run says which reversal it could not tie to
// one transfer.
CasoGemeos transferenciasIguais(DiferencaTransferencias diferenca)
{
    return [diferenca](AnoGemeos& a) -> std::function<void()> {
        const bool estornoNoFim = diferenca == DiferencaTransferencias::NadaEstornoNoFim;
        const bool mesmoDia =
            diferenca == DiferencaTransferencias::Fonte || diferenca == DiferencaTransferencias::Nada || estornoNoFim;
        const bool novembro = diferenca == DiferencaTransferencias::DataEmNovembro;
        std::optional<test::TransferenciaModelo> modelo = test::transferenciaModelo(a.b);
        if (!modelo)
            return {};
        Transferencia t = modelo->t;
        const QString fonte = t.tpPago;
        a.grupo = modelo->grupo;
        const QString segunda =
            diferenca == DiferencaTransferencias::Fonte ? outraFonte(a.b, fonte, {t.codConta, t.chave}) : fonte;
        if (segunda.isEmpty())
            return {};
        t.historico = u"REPASSE DE GEMEAS"_s;
        t.valor = Currency::fromCents(1250000);
        t.cheque = u"000303"_s;
        t.doc = u"TED 55"_s;
        const OperadorCaixa op{kDezembro, u"2"_s, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)};
        const OperadorCaixa opNovembro{u"112021"_s, u"2"_s, u"00000000191"_s, u"TESTE"_s, QDate(2021, 11, 30)};
        const int mes = novembro ? 11 : 12;
        const auto gravar = [&](const Transferencia& x) {
            return test::gravarTransferenciaTeste(a.b, x, novembro ? opNovembro : op, a.grupo);
        };
        int avulsa = 0;
        if (novembro) {
            Transferencia x = t;
            x.historico = u"REPASSE AVULSO"_s;
            x.cheque = u"000404"_s;
            x.tpPago = fonte;
            x.dataMov = QDate(2021, 11, 1);
            avulsa = gravar(x);
            a.antesDaImportacao = [&a, avulsa] {
                EXPECT_EQ(excluirTransferencia(a.b, avulsa, u"30/11/2021"_s).toStdString(), "");
            };
        }
        const std::pair<QDate, QString> gemeas[] = {{QDate(2021, mes, 6), fonte},
                                                    {QDate(2021, mes, mesmoDia ? 6 : 7), segunda}};
        std::vector<int> codigos;
        for (const auto& [data, f] : gemeas) {
            t.dataMov = data;
            t.tpPago = f;
            codigos.push_back(gravar(t));
        }
        if (std::count(codigos.begin(), codigos.end(), 0) > 0 || (novembro && avulsa == 0))
            return {};
        const std::size_t estornada = mesmoDia ? 1 : 0;
        EXPECT_EQ(test::recusaEstornoTransferencia(a.b, codigos[estornada],
                                                   estornoNoFim ? u"31/12/2021"_s : u"20/12/2021"_s, op)
                      .toStdString(),
                  "");
        if (estornoNoFim) {
            // Written last in the month's file: the latest date, the highest code.
            const QString ultima =
                a.b.value(u"select first 1 HISTORICO from TBCAIXA where MMAA = :m order by DATAMOV desc, CODIGO desc, "
                          u"ID desc"_s,
                          {{u"m"_s, kDezembro}})
                    .asString()
                    .trimmed();
            EXPECT_TRUE(ultima.endsWith(u"REPASSE DE GEMEAS"_s) && ultima != u"REPASSE DE GEMEAS"_s)
                << ultima.toStdString();
        }
        return [&a, op, estornada, ambiguo = diferenca != DiferencaTransferencias::Fonte && a.semVinculos] {
            // The import gave the transfers new codes, in the order of their
            // file, which is the order of their dates and codes here.
            std::vector<int> codigo;
            db::Query q(a.b);
            q.setSql(u"select CODIGO from TBCAIXA where RD = 3 and TPLANCAMENTO = 1 and HISTORICO = 'REPASSE DE "
                     u"GEMEAS' order by CODIGO"_s);
            q.open();
            for (; !q.eof(); q.next())
                codigo.push_back(q.field(0).asInt());
            ASSERT_EQ(codigo.size(), 2u);
            const auto estornar = [&](int c) { return test::recusaEstornoTransferencia(a.b, c, u"21/12/2021"_s, op); };
            if (ambiguo) {
                // Told, naming the reversal and both transfers; one of them
                // reversed, once.
                const QString estorno =
                    a.b.value(u"select CODIGO from TBCAIXA where RD = 3 and TPLANCAMENTO = 2 and HISTORICO like "
                              u"'%REPASSE DE GEMEAS'"_s)
                        .asString();
                const QStringList aviso = a.log.filter(u"O estorno de código %1 "_s.arg(estorno));
                ASSERT_EQ(aviso.size(), 1) << a.log.join(u'\n').toStdString();
                for (const int c : codigo)
                    EXPECT_TRUE(aviso.front().contains(QString::number(c))) << aviso.front().toStdString();
                const QString primeira = estornar(codigo[0]);
                const QString segundaRecusa = estornar(codigo[1]);
                EXPECT_NE(primeira.isEmpty(), segundaRecusa.isEmpty()) << primeira.toStdString();
                EXPECT_EQ((primeira + segundaRecusa).toStdString(), kMsgTransferenciaJaEstornada.toStdString());
                return;
            }
            EXPECT_TRUE(a.log.filter(u"ATENÇÃO"_s).isEmpty()) << a.log.join(u'\n').toStdString();
            EXPECT_EQ(estornar(codigo[estornada]).toStdString(), kMsgTransferenciaJaEstornada.toStdString())
                << "a transferência estornada foi estornada de novo";
            EXPECT_EQ(estornar(codigo[1 - estornada]).toStdString(), "")
                << "a transferência nunca estornada é dada como estornada";
        };
    };
}

// The month's set as another program writes it: no links file, no record of
// the export, the extra-budget documents the window numbers by code all equal.
void conjuntoDeOutroPrograma(const QString& pasta)
{
    QDir d(pasta);
    ASSERT_TRUE(d.remove(nomeArquivoIntercambio(u"201001"_s, kArquivoVinculos, kDezembro)));
    ASSERT_TRUE(d.remove(nomeArquivoIntercambio(u"201001"_s, kArquivoConferencia, kDezembro)));
    const QString caixa = d.filePath(nomeArquivoIntercambio(u"201001"_s, u"CAIXA", kDezembro));
    QFile f(caixa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> linhas = f.readAll().split('\n');
    f.close();
    for (QByteArray& l : linhas) {
        QList<QByteArray> campos = l.split('|');
        if (campos.size() > 10 && campos[9].startsWith("DE-")) {
            campos[9] = "DE-GEMEAS";
            l = campos.join('|');
        }
    }
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(linhas.join('\n'));
}

TEST(VinculosImportacao, TwinsKeepTheirOwnLinkThroughARoundTrip)
{
    using D = DiferencaTransferencias;
    const struct {
        const char* nome;
        CasoGemeos preparar;
        bool semVinculos = false; // the set as another program writes it (conjuntoDeOutroPrograma)
        bool ambiguo = false;     // nothing the set carries tells the twins apart: the run says so
    } casos[] = {
        {"despesas extra-orçamentárias gêmeas, a primeira estornada", despesasGemeas(false)},
        {"despesas extra-orçamentárias gêmeas, ambas estornadas", despesasGemeas(true)},
        {"transferências gêmeas de cheques diferentes, a primeira estornada", transferenciasGemeas},
        {"tarifas gêmeas de descrições diferentes, a segunda transportada", tarifasGemeas},
        {"despesas de referências e fontes diferentes, a primeira estornada",
         despesasDeReferenciasEFontesDiferentes(false)},
        {"despesas de referências e fontes diferentes, ambas estornadas", despesasDeReferenciasEFontesDiferentes(true)},
        {"despesas de referências e fontes diferentes, a primeira estornada, de outro programa",
         despesasDeReferenciasEFontesDiferentes(false), true},
        {"despesas de referências e fontes diferentes, ambas estornadas, de outro programa",
         despesasDeReferenciasEFontesDiferentes(true), true},
        {"transferências iguais salvo a data, a primeira estornada", transferenciasIguais(D::Data)},
        {"transferências iguais salvo a data, a primeira estornada, de outro programa", transferenciasIguais(D::Data),
         true, true},
        {"transferências do mesmo dia iguais salvo a fonte, a segunda estornada", transferenciasIguais(D::Fonte)},
        {"transferências do mesmo dia iguais salvo a fonte, a segunda estornada, de outro programa",
         transferenciasIguais(D::Fonte), true},
        {"transferências de novembro iguais salvo a data, a primeira estornada em dezembro, uma anterior a elas "
         "excluída depois da exportação",
         transferenciasIguais(D::DataEmNovembro)},
        {"transferências de novembro iguais salvo a data, a primeira estornada em dezembro, de outro programa",
         transferenciasIguais(D::DataEmNovembro), true, true},
        {"transferências idênticas do mesmo dia, a segunda estornada", transferenciasIguais(D::Nada)},
        {"transferências idênticas do mesmo dia, a segunda estornada, de outro programa", transferenciasIguais(D::Nada),
         true, true},
        {"transferências idênticas do mesmo dia, a segunda estornada na última linha do mês",
         transferenciasIguais(D::NadaEstornoNoFim)},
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
        ano.semVinculos = c.semVinculos;
        const std::function<void()> conferir = c.preparar(ano);
        ASSERT_TRUE(conferir) << "o ano gerado não tem o que o caso precisa";
        // Another program's documents are not the window's: the rows are
        // told by their other columns.
        const QStringList fora = c.semVinculos ? QStringList{u"DOC"_s} : QStringList();
        const QStringList estornos = test::vinculosEstornos(b, fora);
        const QStringList origens = test::vinculosConciliacao(b);
        const QString exportado = pasta.filePath(u"dezembro"_s);
        QDir().mkpath(exportado);
        {
            test::ScriptedInteraction ui;
            SaidaExportacao saida;
            saida.linha = [](const QString&) {};
            exportarCompetencia(b, {exportado, kDezembro, u"201001"_s, false}, saida);
        }
        if (c.semVinculos)
            conjuntoDeOutroPrograma(exportado);
        if (ano.antesDaImportacao)
            ano.antesDaImportacao();
        importarDezembroVinculos(b, exportado, pasta.path(), c.semVinculos, &ano.log);
        if (!c.ambiguo)
            EXPECT_EQ(test::vinculosEstornos(b, fora).join(u'\n').toStdString(), estornos.join(u'\n').toStdString());
        EXPECT_EQ(test::vinculosConciliacao(b).join(u'\n').toStdString(), origens.join(u'\n').toStdString());
        conferir();
    }
}

// A month imported again gives its rows new IDs: a later month's reversal
// of the first of two November transfers equal but for their date, left
// naming no movement, is tied again to its own by what the year told of
// that movement before the deletion took it (its date, its place in its
// month, its code). The import is played here as the existing test above
// plays it: the rows keep their columns under new IDs.
TEST(VinculosImportacao, ALaterReversalWhoseMovementsMonthComesBackIsTiedToItsOwnTwin)
{
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    QTemporaryDir pasta;
    db::Database b;
    test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    AnoGemeos ano{b, pasta.path()};
    const std::function<void()> conferir = transferenciasIguais(DiferencaTransferencias::DataEmNovembro)(ano);
    ASSERT_TRUE(conferir) << "o ano gerado não tem o que o caso precisa";
    const QStringList estornos = test::vinculosEstornos(b);
    b.atomically([&](db::Transaction& t) {
        const auto pistas = pistasEstornosDeOutrosMeses(b, t, u"112021"_s);
        b.execute(u"update TBCAIXA set ID = ID + 100000 where MMAA = '112021' and HISTORICO = 'REPASSE DE GEMEAS'"_s,
                  {}, &t);
        QStringList ambiguos;
        EXPECT_EQ(religarEstornosCaixa(b, t, u"112021"_s, pistas, &ambiguos), 1);
        EXPECT_TRUE(ambiguos.isEmpty()) << ambiguos.join(u'\n').toStdString();
    });
    EXPECT_EQ(test::vinculosEstornos(b).join(u'\n').toStdString(), estornos.join(u'\n').toStdString());
    conferir();
}

} // namespace

namespace {

// The records of a file as their fields, in order.
std::vector<QStringList> registrosArquivo(const QString& caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    std::vector<QStringList> r;
    for (QByteArray l : f.readAll().split('\n')) {
        if (l.endsWith('\r'))
            l.chop(1);
        if (!l.isEmpty())
            r.push_back(QString::fromLatin1(l).split(u'|'));
    }
    return r;
}

// Each month's set names every reversal of its cash rows and the movement
// that reversal names, by their records in the CAIXA files (the reversal's
// month's and the movement's month's), with the movement's code and date;
// every account of the month with its restos a pagar year, and every restos
// a pagar of the month with its CO, which its file lacks. The year is
// one whose reversals name movements of their own month and of the month
// before, withholdings among them, in several months: a record pointing into
// the wrong month's file or at the payment beside a withholding shows.
TEST(VinculosImportacao, EachMonthsSetNamesItsReversalsMovementsByTheirRecordsAndItsAccountsRestosYear)
{
    ctx().UnidadeGestora = u"201001"_s;
    QTemporaryDir pasta;
    db::Database a;
    test::abrirAnoGerado(a, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(35));
    const test::PerfilEstornos perfil = test::perfilEstornos(a);
    ASSERT_TRUE(perfil.ligados > 4 && perfil.meses >= 2 && perfil.deRetencao >= 2 && perfil.deMesAnterior >= 1)
        << "o ano gerado não tem o que o caso precisa: " << test::descricaoPerfilEstornos(perfil);
    const auto mes = [](int m) { return u"%1"_s.arg(m, 2, 10, QChar(u'0')) + u"2021"_s; };
    for (int m = 1; m <= 12; ++m) {
        QDir().mkpath(pasta.filePath(mes(m)));
        SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        exportarCompetencia(a, {pasta.filePath(mes(m)), mes(m), u"201001"_s, false}, saida);
    }
    const auto caixa = [&](const QString& comp) {
        return registrosArquivo(
            QDir(pasta.filePath(comp)).filePath(nomeArquivoIntercambio(u"201001"_s, u"CAIXA", comp)));
    };
    // The pair as the year holds it: the reversal and the movement it names,
    // each by its month, code, date, side, kind and accounts.
    const QString kSqlPar = uR"(
select count(*) from TBCAIXA r join TBCAIXA o on o.ID = r.ESTORNO_ID
 where r.TPLANCAMENTO = 2 and r.MMAA = :rm and r.CODIGO = :rc and r.DATAMOV = :rd and r.RD = :rrd
   and r.CODCONTA = :rconta and r.CHAVE = :rchave
   and o.MMAA = :om and o.CODIGO = :oc and o.DATAMOV = :od and o.RD = :ord and o.CODCONTA = :oconta
   and o.CHAVE = :ochave)"_s;
    int estornos = 0, contasComAno = 0, restosComCo = 0;
    for (int m = 1; m <= 12; ++m) {
        SCOPED_TRACE(mes(m).toStdString());
        const auto doMes = caixa(mes(m));
        QStringList anos, cos;
        for (const QStringList& v :
             registrosArquivo(QDir(pasta.filePath(mes(m)))
                                  .filePath(nomeArquivoIntercambio(u"201001"_s, kArquivoVinculos, mes(m))))) {
            if (v.front() == u"ANO_RP") {
                ASSERT_EQ(v.size(), 4);
                anos << v[1] + u' ' + v[2];
                continue;
            }
            if (v.front() == u"CO_RESTOS") {
                ASSERT_EQ(v.size(), 5);
                cos << v[1] + u' ' + v[2] + u' ' + v[3];
                continue;
            }
            ASSERT_EQ(v.size(), 7) << v.join(u'|').toStdString();
            ASSERT_EQ(v.front(), u"ESTORNO"_s);
            ++estornos;
            const int posicao = v[1].toInt(), posicaoEstornado = v[3].toInt();
            ASSERT_TRUE(posicao >= 1 && posicao <= static_cast<int>(doMes.size())) << v.join(u'|').toStdString();
            const auto doEstornado = caixa(v[2]);
            ASSERT_TRUE(posicaoEstornado >= 1 && posicaoEstornado <= static_cast<int>(doEstornado.size()));
            const QStringList& r = doMes[static_cast<std::size_t>(posicao - 1)];
            const QStringList& o = doEstornado[static_cast<std::size_t>(posicaoEstornado - 1)];
            // Fields 1 CODIGO, 2 CHAVE, 3 CODCONTA, 4 RD, 7 DATAMOV.
            EXPECT_EQ(v[4].toInt(), o[0].toInt());
            EXPECT_EQ(v[5], o[6]);
            const auto data = [](const QString& t) { return QDate::fromString(t, u"dd/MM/yyyy"_s); };
            EXPECT_EQ(a.value(kSqlPar, {{u"rm"_s, mes(m)},
                                        {u"rc"_s, r[0].toInt()},
                                        {u"rd"_s, data(r[6])},
                                        {u"rrd"_s, r[3].toInt()},
                                        {u"rconta"_s, r[2].toInt()},
                                        {u"rchave"_s, r[1].toInt()},
                                        {u"om"_s, v[2]},
                                        {u"oc"_s, o[0].toInt()},
                                        {u"od"_s, data(o[6])},
                                        {u"ord"_s, o[3].toInt()},
                                        {u"oconta"_s, o[2].toInt()},
                                        {u"ochave"_s, o[1].toInt()}})
                          .asInteger(),
                      1)
                << v.join(u'|').toStdString();
        }
        QStringList esperados;
        db::Query q(a);
        q.setSql(u"select lpad(CODIGO, 5, '0') || ' ' || trim(ANO_RP) from TBPCONTAS where MMAA = :m "
                 u"and trim(ANO_RP) <> '' order by CODIGO"_s);
        q.bind(u"m"_s, mes(m));
        q.open();
        for (; !q.eof(); q.next())
            esperados << q.field(0).asString();
        EXPECT_EQ(anos, esperados);
        contasComAno += static_cast<int>(anos.size());
        // The month's restos a pagar with their CO, which RESTOSAPG lacks.
        QStringList cosEsperados;
        q.setSql(u"select lpad(NEMP, 7, '0') || ' ' || trim(ANO) || ' ' || trim(CO) from TBRESTOSAPG where MMAA = :m "
                 u"and trim(CO) <> '' order by NEMP, ANO"_s);
        q.bind(u"m"_s, mes(m));
        q.open();
        for (; !q.eof(); q.next())
            cosEsperados << q.field(0).asString();
        EXPECT_EQ(cos, cosEsperados);
        restosComCo += static_cast<int>(cos.size());
    }
    ASSERT_GT(estornos, 4);
    EXPECT_EQ(estornos, a.value(u"select count(*) from TBCAIXA where ESTORNO_ID is not null"_s).asInteger());
    EXPECT_GT(contasComAno, 0);
    EXPECT_GT(restosComCo, 0);
}

} // namespace

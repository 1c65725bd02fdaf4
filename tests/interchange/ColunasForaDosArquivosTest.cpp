// December of the generated year with the rows whose columns the interchange
// files do not all carry: a special and an extraordinary credit that open
// their appropriations through the decree save, a reallocation between the
// two through the reallocation save (the credit columns only the year keeps),
// a resto a pagar through its register and two cancellations of it through
// the cancellation save (one of the processed part liquidated in the
// exercise, one of the part not processed). Exported and imported back over
// the same year, each of those rows comes back with every column as it was;
// a set whose cancellation passes its part's balance is refused.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "DezembroIdaVoltaTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/Remanejamento.h"
#include "execution/RestosAPagar.h"
#include "interchange/ArquivosIntercambio.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString& kDezembro = test::kDezembroIdaVolta;

// Every column of each row `sql` selects as "NAME=value" (a null text apart
// from an empty one; a null amount as zero, as the files carry it), one line
// per row, the lines sorted.
QStringList linhasInteiras(db::Database& b, const QString& sql, const db::Params& p = {})
{
    db::Query q(b);
    q.setSql(sql);
    q.bind(p);
    q.open();
    const auto colunas = q.columns();
    QStringList r;
    for (const auto& linha : q.rows()) {
        QStringList campos;
        for (std::size_t i = 0; i < colunas.size(); ++i) {
            const bool valor = colunas[i].type == db::FieldType::Currency;
            campos << colunas[i].name.toUpper() + u'=' +
                          (linha[i].isNull() ? (valor ? u"\"0.00\""_s : u"<nulo>"_s)
                                             : u'"' + linha[i].asString() + u'"');
        }
        r << campos.join(u' ');
    }
    r.sort();
    return r;
}

ChaveDotacao chave(const QStringList& k)
{
    return {k[0], k[1], k[2], k[3], k[4], k[5], k[6]};
}

LinhaDecreto linhaCredito(const QString& numero, QChar tipo, const QStringList& k, const QString& lei, Currency valor)
{
    LinhaDecreto l{numero, u"2021"_s, QDate(2021, 12, 14), k[0], k[1], k[2], k[3], k[4], k[5], k[6]};
    l.TIPO = tipo;
    l.VALOR = valor;
    // A special credit is covered by an excess of revenue; an extraordinary one by nothing.
    if (tipo == u'E')
        l.VALOR_EA = valor;
    l.LEI = lei;
    return l;
}

// A resto a pagar of 2020 registered in December through its register, on
// the classification of one of the year's (whose restos the year pays off):
// 400,00 processed and 600,00 not; and two cancellations of 1,00 of it
// through the cancellation save, of the processed part liquidated in the
// exercise and of the part not processed (in this order).
struct RestoCancelado {
    int nemp = 0;
    QList<int> cancelamentos;
};
std::optional<RestoCancelado> restoCanceladoEmDezembro(db::Database& b)
{
    const db::Value modelo = b.value(u"select first 1 NEMP from TBRESTOSAPG where ANO = '2020' order by NEMP"_s);
    EXPECT_FALSE(modelo.isNull()) << "o ano gerado não tem restos a pagar";
    std::optional<RestoAPagar> resto = modelo.isNull() ? std::nullopt : lerRestoAPagar(b, modelo.asInt(), u"2020"_s);
    if (!resto)
        return std::nullopt;
    resto->nemp = int(b.value(u"select max(NEMP) + 1 from TBRESTOSAPG"_s).asInteger());
    resto->empenhado = Currency::fromCents(100000);
    resto->canceladoAnt = Currency();
    resto->liquidadoAnt = Currency::fromCents(40000);
    resto->pagoAnt = Currency();
    // The national sub-element the register asks for: the model's own, or
    // the first of its element where it came without one.
    if (resto->subelementoStn.trimmed().isEmpty())
        resto->subelementoStn =
            b.value(u"select first 1 SUBELEMENTO from TBSUBELEMENTO_STN where NDESP = :n and ATIVA = "
                    u"'S' and SUBELEMENTO <> '00' order by SUBELEMENTO"_s,
                    {{u"n"_s, resto->ndesp.left(6)}})
                .asString();
    {
        test::ScriptedInteraction ui;
        ui.yes();
        QString campo;
        const bool gravado = gravarRestoAPagar(b, ContextoRP::atual(), *resto, &campo);
        EXPECT_TRUE(gravado) << campo.toStdString() << " " << ui.messages().join(u'\n').toStdString();
        if (!gravado)
            return std::nullopt;
    }
    RestoCancelado r{resto->nemp, {}};
    for (const bool liquidado : {true, false}) {
        test::ScriptedInteraction ui;
        ui.yes();
        CancelamentoRP cancelamento;
        cancelamento.nemp = resto->nemp;
        cancelamento.ano = u"2020"_s;
        cancelamento.data = QDate(2021, 12, 14);
        cancelamento.liquidado = liquidado;
        cancelamento.liquidadoExercicio = liquidado;
        cancelamento.valor = Currency::fromCents(100);
        cancelamento.historico = u"CANCELAMENTO DE RESTOS A PAGAR PRESCRITOS CONFORME DECRETO MUNICIPAL DE DEZEMBRO"_s;
        const std::optional<int> n = gravarCancelamento(b, ContextoRP::atual(), cancelamento);
        EXPECT_TRUE(n) << ui.messages().join(u'\n').toStdString();
        if (!n)
            return std::nullopt;
        r.cancelamentos << *n;
    }
    return r;
}

// The session of the tests: the executive's unit in December of 2021.
void sessaoDeDezembro()
{
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = u"00000000191"_s;
    ctx().CompetenciaAtual = kDezembro;
    ctx().NivelAcesso = 1;
    ctx().DataEnvioTCE.clear();
    ctx().DataProcessamento.clear();
    ctx().DataSessao = u"14/12/2021"_s;
    ctx().VersaoFonte = u"2"_s;
}

TEST(ColunasForaDosArquivos, TheCreditsAppropriationsAndTheRestosCancellationsComeBackWhole)
{
    QTemporaryDir pasta;
    db::Database b;
    test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    sessaoDeDezembro();

    // An appropriation of the unit the budget law funds: the special credit
    // opens one of a nature its action does not have, the extraordinary one
    // the same nature on another fonte.
    db::Query base(b);
    base.setSql(uR"(
select first 1 l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.FONTE from TBLOADESPESAS l
  join TBORGAO o on o.CODIGO = l.ORGAO
 where l.ANOLOA = '2021' and o.UND_GESTORA = '201001' and coalesce(o.INCORPORADO, 'N') <> 'S'
   and l.VL_LEIATUAL > 0
 order by l.SEQUENCIA)"_s);
    base.open();
    ASSERT_FALSE(base.eof()) << "o ano gerado não tem dotação da unidade";
    QStringList especial;
    for (int i = 0; i < 6; ++i)
        especial << base.field(i).asString();
    const db::Params acao{{u"o"_s, especial[0]},
                          {u"f"_s, especial[1]},
                          {u"s"_s, especial[2]},
                          {u"p"_s, especial[3]},
                          {u"a"_s, especial[4]}};
    const QString natureza = b.value(uR"(
select first 1 n.CODIGO from TBNDESP n
 where n.CODIGO starting with '3390' and n.CODIGO like '%0000' and substring(n.CODIGO from 5 for 2) <> '00'
   and not exists (select 1 from TBLOADESPESAS l
       where l.ORGAO = :o and l.FUNCAO = :f and l.SUBFUNCAO = :s and l.PROGRAMA = :p and l.ACAO = :a
         and l.NDESP = n.CODIGO)
 order by n.CODIGO)"_s,
                                     acao)
                                 .asString();
    ASSERT_FALSE(natureza.isEmpty()) << "nenhuma natureza livre para a ação";
    const QString outraFonte =
        b.value(u"select first 1 CODIGO from TBFONTE where CODIGO <> :f order by CODIGO"_s, {{u"f"_s, especial[5]}})
            .asString();
    ASSERT_FALSE(outraFonte.isEmpty());
    especial.insert(5, natureza);
    QStringList extraordinario = especial;
    extraordinario[6] = outraFonte;
    const QString lei = b.value(u"select first 1 NUMERO from TBLEIS order by DATA, NUMERO"_s).asString().trimmed();
    ASSERT_EQ(lei.size(), 8);
    const int ultimo = int(b.value(u"select coalesce(max(cast(NUMERO as integer)), 0) from TBDECRETO"_s).asInteger());
    const auto numero = [ultimo](int n) { return u"%1"_s.arg(ultimo + n, 4, 10, QChar(u'0')); };

    const ContextoDecreto c = ContextoDecreto::atual();
    {
        test::ScriptedInteraction ui;
        ui.yes().yes().yes().yes();
        LinhaDecreto e = linhaCredito(numero(1), u'E', especial, lei, Currency::fromCents(150000));
        ASSERT_TRUE(gravarLinhaDecreto(b, c, e, ModoDecreto::Incluir, {}, {u'V', u'S'}))
            << ui.messages().join(u'\n').toStdString();
        LinhaDecreto x = linhaCredito(numero(2), u'X', extraordinario, lei, Currency::fromCents(80000));
        ASSERT_TRUE(gravarLinhaDecreto(b, c, x, ModoDecreto::Incluir, {}, {u'O', u'S'}))
            << ui.messages().join(u'\n').toStdString();
        // Part of the extraordinary credit moved to the special one's appropriation.
        Remanejamento r;
        r.origem = chave(extraordinario);
        r.destino = chave(especial);
        r.valor = Currency::fromCents(12345);
        r.data = QDate(2021, 12, 15);
        ASSERT_TRUE(gravarRemanejamento(b, c, r)) << ui.messages().join(u'\n').toStdString();
    }

    const std::optional<RestoCancelado> resto = restoCanceladoEmDezembro(b);
    ASSERT_TRUE(resto);
    const QList<int>& cancelamentos = resto->cancelamentos;

    const QString dotacoes = u"select * from TBLOADESPESAS where ANOLOA = '2021' and ORGAO = :o and FUNCAO = :f "
                             u"and SUBFUNCAO = :s and PROGRAMA = :p and ACAO = :a and NDESP = :n"_s;
    db::Params chaveDotacoes = acao;
    chaveDotacoes.emplace_back(u"n"_s, natureza);
    const QString sqlCancelamentos = u"select * from TBCANCEL_RESTOS where NUMERO_EST in (:a, :b)"_s;
    const db::Params chaveCancelamentos{{u"a"_s, cancelamentos[0]}, {u"b"_s, cancelamentos[1]}};
    const QString sqlResto = u"select * from TBRESTOSAPG where NEMP = :n and ANO = '2020'"_s;
    const db::Params chaveResto{{u"n"_s, resto->nemp}};
    const QStringList restoAntes = linhasInteiras(b, sqlResto, chaveResto);
    ASSERT_EQ(restoAntes.size(), 1);
    const QStringList dotacoesAntes = linhasInteiras(b, dotacoes, chaveDotacoes);
    const QStringList cancelamentosAntes = linhasInteiras(b, sqlCancelamentos, chaveCancelamentos);
    // What only the year keeps is there to be lost: the reallocated amount
    // on both appropriations and the cancellations' mark of the exercise.
    ASSERT_EQ(dotacoesAntes.size(), 2);
    ASSERT_EQ(dotacoesAntes.filter(u"VL_REMANCRED=\"123.45\""_s).size(), 1) << dotacoesAntes.join(u'\n').toStdString();
    ASSERT_EQ(dotacoesAntes.filter(u"VL_REMANDEB=\"123.45\""_s).size(), 1) << dotacoesAntes.join(u'\n').toStdString();
    ASSERT_EQ(cancelamentosAntes.size(), 2);
    ASSERT_EQ(cancelamentosAntes.filter(u"LIQUIDADO_EXRC=\"S\""_s).size(), 1)
        << cancelamentosAntes.join(u'\n').toStdString();
    ASSERT_EQ(cancelamentosAntes.filter(u"LIQUIDADO_EXRC=\"N\""_s).size(), 1)
        << cancelamentosAntes.join(u'\n').toStdString();

    const QString exportado = pasta.filePath(u"dezembro"_s);
    test::exportarDezembroTeste(b, exportado);
    const auto [resultado, log] = test::importarDezembroTeste(b, exportado, pasta.path());
    ASSERT_EQ(resultado, ResultadoImportacao::Concluida) << log.join(u'\n').toStdString();

    EXPECT_EQ(linhasInteiras(b, dotacoes, chaveDotacoes).join(u'\n').toStdString(),
              dotacoesAntes.join(u'\n').toStdString());
    EXPECT_EQ(linhasInteiras(b, sqlCancelamentos, chaveCancelamentos).join(u'\n').toStdString(),
              cancelamentosAntes.join(u'\n').toStdString());
    EXPECT_EQ(linhasInteiras(b, sqlResto, chaveResto).join(u'\n').toStdString(), restoAntes.join(u'\n').toStdString());
}

// December's set with one restos cancellation raised one cent past what its
// part of the resto had (a set whose record was written again for it, as
// another program could write one): the month is refused before anything is
// kept, naming the cancellation's value in the cancellation window's words,
// the resto and the part whose balance goes below zero, and the
// year keeps its rows; the set as exported imports.
TEST(ColunasForaDosArquivos, ARestosCancellationPastItsPartsBalanceRefusesTheMonth)
{
    QTemporaryDir pasta;
    db::Database b;
    test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
    sessaoDeDezembro();
    const std::optional<RestoCancelado> resto = restoCanceladoEmDezembro(b);
    ASSERT_TRUE(resto);
    const QString exportado = pasta.filePath(u"dezembro"_s);
    test::exportarDezembroTeste(b, exportado);
    const QString sqlCancelamentos = u"select * from TBCANCEL_RESTOS where NEMP = :n"_s;
    const db::Params chave{{u"n"_s, resto->nemp}};
    const QStringList antes = linhasInteiras(b, sqlCancelamentos, chave);
    ASSERT_EQ(antes.size(), 2);

    const TabelaIntercambio& t = tabelaIntercambio(u"CANCELRESTOS");
    const QString arquivo = nomeArquivoIntercambio(u"201001"_s, u"CANCELRESTOS", kDezembro);
    // The resto had 400,00 processed and 600,00 not, each less the other cancellation's nothing.
    const struct {
        int cancelamento; // of resto->cancelamentos
        const char* valor;
        QString recusa; // empty: imported
    } casos[] = {
        {1, "600,01",
         u"campo VALOR = \"600,01\": O valor dos Restos a Pagar Não Processados R$600,00 é inferior ao que está "
         u"sendo CANCELADO! (os restos a pagar %1 de 2020 ficam com saldo não processado de -0,01"_s.arg(resto->nemp)},
        {0, "400,01",
         u"campo VALOR = \"400,01\": O valor dos Restos a Pagar Processados R$400,00 é inferior ao que está sendo "
         u"CANCELADO! (os restos a pagar %1 de 2020 ficam com saldo processado de -0,01"_s.arg(resto->nemp)},
        {1, "600,00", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const QString copia = pasta.filePath(u"dezembro-%1"_s.arg(QString::fromLatin1(c.valor)));
        QDir().mkpath(copia);
        for (const QString& nome : QDir(exportado).entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(QDir(exportado).filePath(nome), QDir(copia).filePath(nome)));
        auto linhas = test::camposArquivoIntercambioTeste(QDir(copia).filePath(arquivo), t);
        bool mudou = false;
        for (QStringList& l : linhas)
            if (l[test::campoIntercambioTeste(t, "NUMERO_EST")].toInt() == resto->cancelamentos[c.cancelamento]) {
                l[test::campoIntercambioTeste(t, "VALOR")] = QString::fromLatin1(c.valor);
                mudou = true;
            }
        ASSERT_TRUE(mudou);
        test::gravarCamposIntercambioTeste(QDir(copia).filePath(arquivo), linhas);
        test::gravarConferenciaTeste(copia, u"201001"_s, kDezembro);
        const auto [resultado, log] = test::importarDezembroTeste(b, copia, pasta.path());
        if (c.recusa.isEmpty()) {
            EXPECT_EQ(resultado, ResultadoImportacao::Concluida) << log.join(u'\n').toStdString();
            continue;
        }
        EXPECT_EQ(resultado, ResultadoImportacao::SaldosRecusados) << log.join(u'\n').toStdString();
        EXPECT_TRUE(log.join(u'\n').contains(c.recusa)) << log.join(u'\n').toStdString();
        EXPECT_EQ(linhasInteiras(b, sqlCancelamentos, chave).join(u'\n').toStdString(),
                  antes.join(u'\n').toStdString());
    }
}

} // namespace

// Twins written on the same day, the second of them reversed: two equal
// extra-budget receipts of one account (their documents, "RE-" and their
// code, differ) and two equal transfers between the same accounts (their
// cheques differ). December goes out and comes back over the same year; the
// reversal still reverses the second twin, the first is still the one that
// may be reversed, and the second cannot be reversed again.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "DezembroIdaVoltaTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "VinculosTeste.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "treasury/ExtraOrcamentaria.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/Transferencia.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString& kDezembro = test::kDezembroIdaVolta;
const QString kOperador = u"00000000191"_s;

// December exported and imported back over the year `b` holds.
void idaEVoltaDeDezembro(db::Database& b, const QString& pasta)
{
    const QString exportado = pasta + u"/dezembro"_s;
    test::exportarDezembroTeste(b, exportado);
    const auto [resultado, log] = test::importarDezembroTeste(b, exportado, pasta);
    ASSERT_EQ(resultado, ResultadoImportacao::Concluida) << log.join(u'\n').toStdString();
}

// Per case: makes the twins and the reversal of the second in the year, and
// answers the check to run after the round trip (empty: the year lacks what
// the case needs).
using CasoGemeos = std::function<std::function<void()>(db::Database&)>;

// Two receipts of one extra-budget account on 9 December, equal in account,
// fonte, creditor, history and amount; the second reversed on the 20th.
std::function<void()> receitasGemeas(db::Database& b)
{
    const auto modelo = test::extraModelo<EntradaReceitaExtra>(b);
    if (!modelo)
        return {};
    const OperadorExtra op{kDezembro, kOperador, u"TESTE"_s, QDate(2021, 12, 31)};
    EntradaReceitaExtra receita = modelo->entrada;
    const int grupo = modelo->grupo;
    receita.data = QDate(2021, 12, 9);
    receita.valor = Currency::fromCents(431270);
    receita.historico = u"CAUCAO DE GARANTIA DE CONTRATO"_s;
    std::vector<int> ids;
    for (int i = 0; i < 2; ++i) {
        test::ScriptedInteraction ui;
        ui.yes();
        const int codigo = salvarReceitaExtra(b, receita, op);
        EXPECT_GT(codigo, 0) << ui.messages().join(u'\n').toStdString();
        if (codigo <= 0)
            return {};
        ids.push_back(
            b.value(u"select ID from TBCAIXA where CODIGO = :c and RD = 1 and OE = 2"_s, {{u"c"_s, codigo}}).asInt());
    }
    {
        test::ScriptedInteraction ui;
        ui.yes();
        EXPECT_EQ(gravarEstornosExtra(b, 1, {ids[1]}, QDate(2021, 12, 20), u"RECEBIDO EM DUPLICIDADE"_s, op).size(),
                  1u);
    }
    const QString chave = QString::number(receita.chave);
    const QString primeira = test::descricaoCaixaVinculo(b, ids[0]);
    const QString segunda = test::descricaoCaixaVinculo(b, ids[1]);
    const auto oferecidos = [&b, chave, grupo] {
        QStringList r;
        for (const MovimentoExtra& m : movimentosParaEstorno(b, 1, {}, chave, kDezembro, grupo))
            r << test::descricaoCaixaVinculo(b, m.id);
        return r;
    };
    EXPECT_TRUE(oferecidos().contains(primeira));
    EXPECT_FALSE(oferecidos().contains(segunda));
    return [oferecidos, primeira, segunda] {
        EXPECT_TRUE(oferecidos().contains(primeira)) << "a receita nunca estornada não é mais oferecida";
        EXPECT_FALSE(oferecidos().contains(segunda)) << "a receita estornada é oferecida de novo";
    };
}

// Two transfers between the same accounts on 6 December, equal but for their
// cheques; the second reversed on the 20th.
std::function<void()> transferenciasGemeas(db::Database& b)
{
    std::optional<test::TransferenciaModelo> modelo = test::transferenciaModelo(b);
    if (!modelo)
        return {};
    Transferencia t = modelo->t;
    t.historico = u"APLICACAO FINANCEIRA"_s;
    t.valor = Currency::fromCents(2750000);
    t.dataMov = QDate(2021, 12, 6);
    const OperadorCaixa op{kDezembro, u"2"_s, kOperador, u"TESTE"_s, QDate(2021, 12, 31)};
    std::vector<int> codigos;
    for (const QString& cheque : {u"000303"_s, u"000404"_s}) {
        t.cheque = cheque;
        codigos.push_back(test::gravarTransferenciaTeste(b, t, op, modelo->grupo));
        if (codigos.back() == 0)
            return {};
    }
    EXPECT_EQ(test::recusaEstornoTransferencia(b, codigos[1], u"20/12/2021"_s, op).toStdString(), "");
    return [&b, op] {
        // The import gave the transfers new codes: each found by its cheque.
        const auto codigo = [&b](const QString& cheque) {
            return test::transferenciaDeDezembro(b, cheque, QDate(2021, 12, 6));
        };
        EXPECT_EQ(test::recusaEstornoTransferencia(b, codigo(u"000404"_s), u"21/12/2021"_s, op).toStdString(),
                  kMsgTransferenciaJaEstornada.toStdString())
            << "a transferência estornada foi estornada de novo";
        EXPECT_EQ(test::recusaEstornoTransferencia(b, codigo(u"000303"_s), u"21/12/2021"_s, op).toStdString(), "")
            << "a transferência nunca estornada foi recusada";
    };
}

TEST(EstornosGemeosIdaVolta, TheReversalOfTheSecondTwinOfADayStaysOnItAfterARoundTrip)
{
    const struct {
        const char* nome;
        CasoGemeos preparar;
    } casos[] = {
        {"receitas extra-orçamentárias gêmeas do mesmo dia, a segunda estornada", receitasGemeas},
        {"transferências gêmeas do mesmo dia de cheques diferentes, a segunda estornada", transferenciasGemeas},
    };
    ctx().UnidadeGestora = u"201001"_s;
    ctx().CpfOperador = kOperador;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        db::Database b;
        test::abrirAnoGerado(b, pasta.filePath(u"ano.fdb"_s), gerador::ParametrosGeracao::pequeno(1));
        ctx().CompetenciaAtual = kDezembro;
        const std::function<void()> conferir = c.preparar(b);
        ASSERT_TRUE(conferir) << "o ano gerado não tem o que o caso precisa";
        const QStringList estornos = test::vinculosEstornos(b);
        idaEVoltaDeDezembro(b, pasta.path());
        EXPECT_EQ(test::vinculosEstornos(b).join(u'\n').toStdString(), estornos.join(u'\n').toStdString());
        conferir();
    }
}

} // namespace

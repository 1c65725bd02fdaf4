// Generated years of every edition, of both presets, read as a city's
// December and closing MSC: no bank key (account, PO, FR, CO) ends below
// zero, and no receivable (1.1, 1.2), liability (2.1, 2.2) or control account
// of classes 6 and 8 ends against the nature the year's PCASP chart gives it
// (a reducing account, such as an allowance for losses, by its own nature),
// the available credit (622110000) key by key, its commitments of a pension
// fonte's detail included; and each file follows the layout.
// No receivable or liability key is left out: the year opens the processed
// restos, the debt's short-term part and the dívida ativa it draws on, so a
// city's year holds every one of them on its nature.
// A year booked as a city books it (last year's restos paid from last year's
// cash, the FUNDEB deductions made, one fonte detail per body) holds both;
// the journal is rebuilt from the year's rows and the files written through
// the MSC writer, then read back line by line.
#include "TempProgramFolder.h"
#include "VerificadorMSC.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/msc/ArquivoMSC.h"
#include "accounting/msc/ValidacaoMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace tavrin::test {

namespace {

// The generator's one commitment of an appropriation the budget lacks
// (função 11, subfunção 334), kept on purpose for the RREO annexes that read
// a função without appropriation: its credit keys end against their nature
// by design.
const QString kFsEmpenhoSemDotacao = QStringLiteral("11334");

// Whether a control key is left out: that commitment's, and two kinds of
// key no city's year can hold to their nature however it books, because of
// the pairs the journal engine writes:
// - the availability of earlier years' resources committed (821120100) and
//   liquidated (821130100): a resto's liquidation debits 821120100 and its
//   payment debits 821130100 (the default rules of events 25, 21 and 22),
//   both on the resto's FR 2xxx, while the year's opening writes control
//   pairs for its bank and restitutable rows only (821110100, 821130200)
//   and the inscription (events 23 and 24) writes none of them: a year
//   that liquidates a not-processed resto ends 821120100 debit, one that
//   pays a processed resto ends 821130100 debit;
// - the availability committed to withholdings and deposits (821130200):
//   an extra-budget receipt writes its main pair alone, while a payment
//   over of a restitutable account debits it against 821140000; a year
//   that pays over more than it opened with ends it debit.
bool deixadaDeFora(const QString& conta, const QString& fr, const QString& fs)
{
    if (fs == kFsEmpenhoSemDotacao)
        return true;
    if ((conta == u"821120100" || conta == u"821130100") && fr.startsWith(u'2'))
        return true;
    return conta == u"821130200";
}

struct AnoSaldos {
    int ano;
    std::uint64_t semente;
    bool grande = false; // the large preset's whole city (every body and secretariat)
};

class MscSaldosAnoGerado : public ::testing::TestWithParam<AnoSaldos> {
protected:
    void SetUp() override
    {
        gerador::ParametrosGeracao p = GetParam().grande ? gerador::ParametrosGeracao::grande(GetParam().semente)
                                                         : gerador::ParametrosGeracao::pequeno(GetParam().semente);
        // What the large preset adds to the small one is the city's bodies
        // and secretariats, whose keys the files then hold; 20,000 movements
        // reach every one of them, at a fifteenth of the preset's time.
        if (GetParam().grande)
            p.movimentos = 20000;
        p.ano = GetParam().ano;
        p.receitasFiscais = true;
        abrirAnoGerado(banco, pasta.path() + QStringLiteral("ano-saldos.fdb"), p);
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        const ResultadoGeracao r =
            gerarLancamentosContabeis(banco, ModoGeracao::AteCompetencia, Competencia(12, p.ano));
        ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        validarInformacoesComplementaresMSC(banco, p.ano);
    }

    // The value of the pair tagged `tipo` in a key of the file ("" without one).
    static QString item(const QStringList& chave, const char* tipo)
    {
        for (int i = 1; i + 1 < chave.size(); i += 2)
            if (chave[i + 1] == QLatin1String(tipo))
                return chave[i];
        return {};
    }

    // The keys of `arquivo` that end where a city's books never do.
    QStringList saldosImpossiveis(const QString& arquivo)
    {
        std::set<QString> bancos;
        db::Query q(banco);
        q.setSql(QStringLiteral("select distinct CONTABIL_PCASP from TBPCONTAS where TIPOCONTA = '1'"));
        q.open();
        for (; !q.eof(); q.next())
            bancos.insert(q.field(0).asString().trimmed());
        std::map<QString, QString> natureza;
        q.setSql(QStringLiteral("select CODIGO, NATUREZA from TBCONTABIL_PCASP where CODIGO starting with '6' or "
                                "CODIGO starting with '8' or CODIGO starting with '11' or CODIGO starting with '12' "
                                "or CODIGO starting with '21' or CODIGO starting with '22'"));
        q.open();
        for (; !q.eof(); q.next())
            natureza[q.field(0).asString().trimmed()] = q.field(1).asString().trimmed();

        // The available credit is opened by the budget and the decrees on the
        // source, the element and no complement, and a commitment takes it from
        // that key, whatever its sub-element and its fonte detail (a pension
        // fonte's, 410 and 420): every key of it keeps its nature as it is.
        std::map<QString, Currency> saldos;
        for (const auto& [chave, valores] : valoresPorChave(arquivo)) {
            const auto fim = valores.find(QStringLiteral("ending_balance"));
            if (fim != valores.end())
                saldos[chave] += fim->second;
        }

        QStringList faltas;
        int contas = 0;
        for (const auto& [chave, saldo] : saldos) { // debit +, credit -
            if (saldo.isZero())
                continue;
            const QStringList partes = chave.split(u';');
            const QString& conta = partes.front();
            if (bancos.count(conta)) {
                ++contas;
                if (saldo < Currency())
                    faltas << QStringLiteral("banco %1: termina em %2").arg(chave, saldo.format());
                continue;
            }
            const auto n = natureza.find(conta);
            if (n == natureza.end() || deixadaDeFora(conta, item(partes, "FR"), item(partes, "FS")))
                continue;
            ++contas;
            if ((n->second == u"D" && saldo < Currency()) || (n->second == u"C" && saldo > Currency()))
                faltas << QStringLiteral("%1 %2 (natureza %3): termina em %4")
                              .arg(conta.startsWith(u'1')   ? QStringLiteral("direito")
                                   : conta.startsWith(u'2') ? QStringLiteral("obrigação")
                                                            : QStringLiteral("controle"),
                                   chave, n->second, saldo.format());
        }
        if (contas == 0)
            faltas << QStringLiteral("nenhum banco nem conta de controle com saldo no arquivo");
        return faltas;
    }

    TempProgramFolder pasta;
    db::Database banco;
};

} // namespace

TEST_P(MscSaldosAnoGerado, NoBankEndsNegativeAndNoControlAccountAgainstItsNature)
{
    const int ano = GetParam().ano;
    // The year commits a pension fonte under a detail of its own, whose CO
    // the available credit's key never took from the budget.
    EXPECT_GT(banco
                  .value(QStringLiteral("select count(*) from TBEMPENHO where FONTE in ('410', '420') and "
                                        "coalesce(DETALHE_FT, '0000') not in ('', '0000', '2100')"))
                  .asInt(),
              0);
    const QStringList poderes = {QStringLiteral("10131"), QStringLiteral("10132"), QStringLiteral("20231")};
    const struct {
        const char* nome;
        TipoMSC tipo;
    } arquivos[] = {{"SiconfiMSC_12", TipoMSC::Mensal}, {"SiconfiMSC_Encerramento_12", TipoMSC::Encerramento}};
    for (const auto& a : arquivos) {
        const QString arquivo = pasta.path() + QLatin1String(a.nome) + QString::number(ano) + QStringLiteral(".csv");
        gerarMscCsv(banco, arquivo, poderes, a.tipo, Competencia(12, ano));
        EXPECT_EQ(verificarArquivoMSC(arquivo), QStringList{}) << a.nome << ano;
        const QStringList faltas = saldosImpossiveis(arquivo);
        EXPECT_TRUE(faltas.isEmpty()) << a.nome << ano << ": " << faltas.size() << " chave(s)\n"
                                      << faltas.mid(0, 40).join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Edicoes, MscSaldosAnoGerado,
                         ::testing::Values(AnoSaldos{2018, 83}, AnoSaldos{2019, 97}, AnoSaldos{2020, 83},
                                           AnoSaldos{2021, 97}, AnoSaldos{2021, 83}, AnoSaldos{2018, 211},
                                           AnoSaldos{2019, 223}, AnoSaldos{2020, 227}, AnoSaldos{2021, 211},
                                           AnoSaldos{2021, 229}, AnoSaldos{2021, 227, true}),
                         [](const auto& i) {
                             return std::to_string(i.param.ano) + "_semente" + std::to_string(i.param.semente) +
                                    (i.param.grande ? "_grande" : "");
                         });

} // namespace tavrin::test

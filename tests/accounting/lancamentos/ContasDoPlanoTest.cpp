// Every account a liquidation, a restos a pagar liquidation and the LabPI
// file choose, for every element and sub-element each year ships and every
// kind of liability, is a posting account of that year's chart: the tables
// the program ships (sql/referencia and the year's own rows), read as text.
#include "accounting/lancamentos/CorrecoesLiquidacaoRP.h"
#include "accounting/lancamentos/FalhaLancamento.h"
#include "accounting/lancamentos/FontesLancamentos.h"
#include "accounting/lancamentos/RegrasEventos.h"
#include "accounting/lancamentos/TabelaElementos.h"
#include "accounting/msc/ArquivoLabPI.h"
#include "shell/Bancos.h"
#include "shell/ScriptsReferencia.h"

#include <QFile>
#include <QMultiMap>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>
#include <map>

namespace tavrin::test {

namespace {

QStringList linhasDe(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// What one year ships: its chart's posting accounts, the expense natures
// with their national sub-elements, the sub-elements a commitment takes by
// element and the event-25 rules of the restos a pagar liquidation.
struct Edicao {
    QSet<QString> escrituradas;
    std::map<QString, QStringList> stnPorNatureza; // six-digit nature -> two-digit sub-elements
    QMultiMap<QString, QString> subelementos;      // element -> three-digit sub-elements
    std::vector<RegraEvento> regras25;
};

QString arquivoDoAno(int ano, const QString& prefixo)
{
    for (const ScriptReferencia& s : ScriptsReferenciaDoAno(ano))
        if (s.arquivo.startsWith(prefixo))
            return PastaScriptsReferencia() + s.arquivo;
    return {};
}

Edicao lerEdicao(int ano)
{
    Edicao e;
    static const QRegularExpression conta(
        QStringLiteral(R"(VALUES \('(\d{9})', .*, '([SN])', '\w', (?:NULL|'\w'), '\d{4}', '[SN]', (?:NULL|'\w')\);)"));
    for (const QString& l : linhasDe(arquivoDoAno(ano, QStringLiteral("TBCONTABIL_PCASP"))))
        if (const auto m = conta.match(l); m.hasMatch() && m.captured(2) == u"S")
            e.escrituradas.insert(m.captured(1));
    static const QRegularExpression stn(QStringLiteral(R"(VALUES \('(\d{2})', '(\d{6})', )"));
    for (const QString& l : linhasDe(arquivoDoAno(ano, QStringLiteral("TBSUBELEMENTO_STN"))))
        if (const auto m = stn.match(l); m.hasMatch())
            e.stnPorNatureza[m.captured(2)] << m.captured(1);
    // The sub-elements of the year's own rows and of the federal table.
    static const QRegularExpression sub(QStringLiteral(
        R"(INSERT INTO TBSUBELEMENTO \(COD_ELEMENTO, COD_SUBELEMENTO, DESCRICAO\) (?:SELECT|VALUES \() ?'(\d{2})', '(\d{3})')"));
    static const QRegularExpression regra(QStringLiteral(
        R"(INSERT INTO TBEVENTO_CONTABIL .*(?:SELECT|VALUES \() ?(\d+), 25, '(\d{9})', '(\d{9})', '(\d+)')"));
    const QString dadosAno = PastaSql() + QStringLiteral("ano/95_dados_a.sql");
    for (const QString& arquivo : {dadosAno, PastaScriptsReferencia() + QStringLiteral("TBSUBELEMENTO.sql"),
                                   PastaScriptsReferencia() + QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql")})
        for (const QString& l : linhasDe(arquivo)) {
            if (const auto m = sub.match(l); m.hasMatch() && !e.subelementos.contains(m.captured(1), m.captured(2)))
                e.subelementos.insert(m.captured(1), m.captured(2));
            if (const auto m = regra.match(l); m.hasMatch())
                e.regras25.push_back({m.captured(1).toInt(), 25, m.captured(2), m.captured(3), m.captured(4)});
        }
    return e;
}

constexpr int kDividaComum = 5, kPrecatorio = 8;

// The registers a commitment may name, each on a posting account of the chart.
FontesLancamentos fontesDoAno(const Edicao& e, bool previdencia)
{
    FontesLancamentos f;
    for (const QString& c : e.escrituradas)
        f.atributosContas.insert(c, QStringLiteral("P"));
    f.possuiUnidadePrevidenciaria = previdencia;
    f.obras.insert(QStringLiteral("00000007"), {QStringLiteral("123210601"), 0});
    f.bens.insert(3, {QStringLiteral("123110101"), 0});
    f.dividas.insert(kDividaComum, {QStringLiteral("212110101"), 1});
    f.dividas.insert(kPrecatorio, {QStringLiteral("211110700"), kPrecatorio});
    return f;
}

} // namespace

TEST(ContasDoPlano, EveryAccountTheLiquidationsAndLabPIChooseIsAPostingAccountOfTheYearsChart)
{
    int casos = 0;
    for (int ano = 2018; ano <= 2022; ++ano) {
        const Edicao e = lerEdicao(ano);
        // The reference tables ship with the program: a year read empty is a
        // broken table or pattern, not a missing tool.
        ASSERT_FALSE(e.escrituradas.isEmpty() || e.stnPorNatureza.empty() || e.regras25.empty() ||
                     e.subelementos.isEmpty())
            << "the reference tables of " << ano << " read empty";
        ASSERT_GT(e.escrituradas.size(), 4000) << ano;
        for (const char* registro : {"123210601", "123110101", "212110101", "211110700"})
            ASSERT_TRUE(e.escrituradas.contains(QString::fromLatin1(registro))) << ano << " " << registro;
        // Each account out of the chart, with the first case that chose it.
        std::map<std::string, std::string> fora;
        QString natureza, sub, stn;
        int tpCredor = 0, divida = 0;
        bool previdencia = false;
        auto conferir = [&](const QString& conta, const char* origem) {
            if (e.escrituradas.contains(conta) || fora.count(conta.toStdString()))
                return;
            fora[conta.toStdString()] = QStringLiteral("%1 %2.%3/%4 credor %5 dívida %6 RPPS %7")
                                            .arg(QString::fromUtf8(origem))
                                            .arg(natureza, sub, stn)
                                            .arg(tpCredor)
                                            .arg(divida)
                                            .arg(previdencia)
                                            .toStdString();
        };
        for (const bool rpps : {false, true}) {
            previdencia = rpps;
            const FontesLancamentos f = fontesDoAno(e, rpps);
            for (const auto& [codigo, stns] : e.stnPorNatureza) {
                natureza = codigo;
                const QString el = natureza.mid(4, 2);
                QStringList subs = e.subelementos.values(el);
                subs << QStringLiteral("001") << QStringLiteral("098"); // the generic one and one no table names
                for (const QString& s : subs)
                    for (const QString& n : stns)
                        for (const int t : {1, 2, 3})
                            for (const int d : {0, kDividaComum, kPrecatorio}) {
                                sub = s;
                                stn = n;
                                tpCredor = t;
                                divida = d;
                                ++casos;
                                EmpenhoFonte emp;
                                emp.NEMP = 1;
                                emp.NDESP = natureza + QStringLiteral("0000");
                                emp.SUBELEMENTO = sub;
                                emp.SUBELEMENTO_STN = stn;
                                emp.TPCREDOR = tpCredor;
                                emp.NUMEROOBRA = QStringLiteral("00000007");
                                emp.NUMEROBENS = 3;
                                if (divida)
                                    emp.DIVIDACONSOLIDADA = divida;
                                const RegistroPatrimonial* registro = divida ? f.divida(divida) : nullptr;
                                conferir(contaPassivoPorElemento(emp.NDESP, stn, registro), "passivo");
                                try {
                                    for (const ParElemento& p : paresDoElemento(emp, {ano, f})) {
                                        conferir(p.debito, "liquidação");
                                        conferir(p.credito, "liquidação");
                                    }
                                } catch (const FalhaLancamento&) {
                                    // Element 35 of a payroll creditor, an amortisation
                                    // without its debt: stopped, nothing posted.
                                }
                                RestoAPagarFonte r;
                                r.NEMP = 1;
                                r.ANO = QString::number(ano - 1);
                                r.NDESP = emp.NDESP;
                                r.SUBELEMENTO = sub;
                                r.SUBELEMENTO_STN = stn;
                                r.TPCRED = QString::number(tpCredor);
                                if (divida)
                                    r.DIVIDACONSOLIDADA = divida;
                                for (const RegraEvento& regra : e.regras25) {
                                    const bool casa =
                                        (regra.REFERENCIA.size() == 2 && regra.REFERENCIA == el) ||
                                        (regra.REFERENCIA.size() == 5 && regra.REFERENCIA == emp.NDESP.left(5));
                                    if (!casa)
                                        continue;
                                    const ContasLiquidacaoRP c = corrigirRegraLiquidacaoRP(regra, r, ano, f);
                                    conferir(c.debito, "restos");
                                    conferir(c.credito, "restos");
                                }
                                const QString vpd = contaVPDLabPI(el, sub, previdencia);
                                if (!vpd.isEmpty())
                                    conferir(vpd, "LabPI");
                            }
            }
        }
        std::string lista;
        for (const auto& [conta, origem] : fora)
            lista += "\n  " + conta + ": " + origem;
        EXPECT_TRUE(fora.empty()) << ano << ": " << fora.size() << " contas fora do plano" << lista;
    }
    EXPECT_GT(casos, 100000);
}

} // namespace tavrin::test

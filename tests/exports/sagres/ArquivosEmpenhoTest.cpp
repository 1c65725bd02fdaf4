// The commitment files of the small generated years read back by their
// tables, as the court reads them: line lengths, digits, dates, amounts,
// CR LF and the code page; the lines and the amounts against the database.
#include "AnoGeradoSagres.h"
#include "LeituraSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "exports/sagres/TSagres2018.h"
#include "exports/sagres/TSagres2021.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

struct Soma {
    int linhas = 0;
    Currency valor;
};

Soma somaBanco(db::Database& banco, const QString& tabela, const QString& competencia)
{
    db::Query q(banco);
    q.setSql(QStringLiteral("select count(*), sum(VALOR) from %1 where MMAA = :c and ORGAO in "
                            "(select CODIGO from TBORGAO where UND_GESTORA = :ug)")
                 .arg(tabela));
    q.bind(QStringLiteral("c"), competencia);
    q.bind(QStringLiteral("ug"), kUnidadeSagres);
    q.open();
    return {q.field(0).asInt(), q.field(1).asCurrency()};
}

Currency somaValores(const std::vector<RegistroLido>& linhas)
{
    Currency s;
    for (const RegistroLido& r : linhas)
        s += *r.valor(QStringLiteral("Valor"));
    return s;
}

} // namespace

TEST(ArquivosEmpenho, MensaisDe2021LidosDeVoltaComOsTotais)
{
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("mensal2021"));
    const ContextoSagres c{&banco, QStringLiteral("032021"), kUnidadeSagres};
    TSagres2021 g(c);
    const struct {
        QString nome;
        QString tabela;
        const RecordLayout* layout;
        const ContadorSagres* contador;
    } casos[] = {
        {QStringLiteral("Empenhos"), QStringLiteral("TBEMPENHO"), &layoutEmpenhos2020(), &contadoresSagres().Empenhos},
        {QStringLiteral("Estorno"), QStringLiteral("TBESTORNOEMP"), &layoutEstorno(), &contadoresSagres().Estorno},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nome.toStdString());
        const QString arquivo = pasta.arquivo(kUnidadeSagres + c.competencia + k.nome + QStringLiteral(".txt"));
        const ResultadoSagres r =
            k.nome == u"Empenhos" ? g.Empenhos(arquivo, std::nullopt) : g.Estorno(arquivo, std::nullopt);
        ASSERT_TRUE(r) << r.motivo.toStdString();
        const std::vector<RegistroLido> linhas = lerArquivoSagres(arquivo, *k.layout, Codificacao::Utf8);
        const Soma banco_ = somaBanco(banco, k.tabela, c.competencia);
        EXPECT_GT(banco_.linhas, 0);
        EXPECT_EQ(int(linhas.size()), banco_.linhas);
        EXPECT_EQ(k.contador->qtd, banco_.linhas);
        EXPECT_EQ(somaValores(linhas), banco_.valor);
        EXPECT_EQ(k.contador->vl, banco_.valor);
        for (const RegistroLido& l : linhas) {
            EXPECT_EQ(l.texto(QStringLiteral("UnidadeGestora")), kUnidadeSagres);
            EXPECT_EQ(
                l.data(k.nome == u"Empenhos" ? QStringLiteral("DataEmpenho") : QStringLiteral("DataEstorno")).month(),
                3);
        }
    }
}

TEST(ArquivosEmpenho, SubelementoELicitacaoDe2019E2020)
{
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("subelemento"));
    db::Query q(banco);
    q.setSql(QStringLiteral("select SUBELEMENTO, NUMEROLICI, TPLICI from TBEMPENHO where NEMP = :n"));
    int semLicitacao = 0, comLicitacao = 0;
    for (int mes = 1; mes <= 12; ++mes) {
        const ContextoSagres c{&banco, QStringLiteral("%1").arg(mes, 2, 10, QChar(u'0')) + QStringLiteral("2021"),
                               kUnidadeSagres};
        SCOPED_TRACE(c.competencia.toStdString());
        const QString a2019 = pasta.arquivo(c.competencia + QStringLiteral("-2019Empenhos.txt"));
        const QString a2020 = pasta.arquivo(c.competencia + QStringLiteral("-2020Empenhos.txt"));
        ASSERT_TRUE(TSagres2019(c).Empenhos(a2019, std::nullopt));
        ASSERT_TRUE(TSagres2020(c).Empenhos(a2020, std::nullopt));
        const auto l2019 = lerArquivoSagres(a2019, layoutEmpenhos2019(), Codificacao::Utf8);
        const auto l2020 = lerArquivoSagres(a2020, layoutEmpenhos2020(), Codificacao::Utf8);
        ASSERT_EQ(l2019.size(), l2020.size());
        for (std::size_t i = 0; i < l2019.size(); ++i) {
            const std::int64_t nemp = *l2019[i].numero(QStringLiteral("NumeroEmpenho"));
            q.bind(QStringLiteral("n"), nemp);
            q.open();
            const QString sub = q.field(0).asString();
            EXPECT_EQ(l2019[i].bruto(QStringLiteral("Subelemento")), sub.mid(1, 2));
            EXPECT_EQ(l2020[i].bruto(QStringLiteral("Subelemento")), sub);
            // Nothing else differs: the rest of the 2020 line is the 2019 line one place on.
            for (const CampoFixo& f : layoutEmpenhos2019().campos)
                if (f.nome != u"Subelemento")
                    EXPECT_EQ(l2019[i].bruto(f.nome), l2020[i].bruto(f.nome)) << f.nome.toStdString();
            const QString licitacao =
                l2019[i].bruto(QStringLiteral("TipoLicitacao")) + l2019[i].bruto(QStringLiteral("NumeroLicitacao"));
            if (q.field(1).isNull()) {
                ++semLicitacao;
                EXPECT_EQ(licitacao, QStringLiteral("09000000000"));
            } else {
                ++comLicitacao;
                EXPECT_EQ(licitacao, q.field(2).asString() + q.field(1).asString());
            }
            q.close();
        }
    }
    EXPECT_GT(semLicitacao, 0);
    EXPECT_GT(comLicitacao, 0);
}

TEST(ArquivosEmpenho, SemEmpenhosArquivoVazio)
{
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("vazio"));
    // A unit without organs has no commitments: 0 bytes, done, in either way of writing.
    db::Database& banco = anoGeradoSagres(2021);
    TSagres2021 g2021({&banco, QStringLiteral("032021"), QStringLiteral("909001")});
    TSagres2018 g2018({&banco, QStringLiteral("032018"), QStringLiteral("909001")});
    for (ISagres* g : {static_cast<ISagres*>(&g2021), static_cast<ISagres*>(&g2018)}) {
        const QString arquivo = pasta.arquivo(QStringLiteral("909001%1Empenhos.txt").arg(g == &g2021 ? 2021 : 2018));
        contadoresSagres().Empenhos.qtd = 99;
        ASSERT_TRUE(g->Empenhos(arquivo, std::nullopt));
        EXPECT_TRUE(QFile::exists(arquivo));
        EXPECT_EQ(lerBytes(arquivo), QByteArray());
        EXPECT_EQ(contadoresSagres().Empenhos.qtd, 0);
    }
}

TEST(ArquivosEmpenho, NumeroQueNaoCabeFalhaSemArquivo)
{
    db::Database& banco = anoGeradoSagres(2021);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("numero"));
    // A commitment of work group 12 numbered in its own block: 8 digits.
    const int nemp = banco
                         .value(QStringLiteral("select min(NEMP) from TBEMPENHO where MMAA = '032021' and ORGAO in "
                                               "(select CODIGO from TBORGAO where UND_GESTORA = :ug)"),
                                {{"ug", kUnidadeSagres}})
                         .asInt();
    const QString colunas = QStringLiteral(
        "DATA, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, "
        "TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, ANOLOA, OPERADOR");
    banco.execute(QStringLiteral("insert into TBEMPENHO (NEMP, %1) select 12000345, %1 from TBEMPENHO where NEMP = :n")
                      .arg(colunas),
                  {{"n", nemp}});
    // The file of an earlier capture stays as it was.
    const QString arquivo = pasta.arquivo(QStringLiteral("Empenhos.txt"));
    {
        QFile antigo(arquivo);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("ANTERIOR\r\n");
    }
    const ResultadoSagres r =
        TSagres2021({&banco, QStringLiteral("032021"), kUnidadeSagres}).Empenhos(arquivo, std::nullopt);
    banco.execute(QStringLiteral("delete from TBEMPENHO where NEMP = 12000345"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.motivo.contains(QStringLiteral("Arquivo Empenhos"))) << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains(QStringLiteral("NumeroEmpenho"))) << r.motivo.toStdString();
    EXPECT_TRUE(r.motivo.contains(QStringLiteral("12000345"))) << r.motivo.toStdString();
    EXPECT_EQ(pasta.nomes(), QStringList{QStringLiteral("Empenhos.txt")});
    EXPECT_EQ(lerBytes(arquivo), QByteArray("ANTERIOR\r\n"));
}

TEST(ArquivosEmpenho, De2018MensalEmWindows1252DiarioEmUtf8)
{
    db::Database& banco = anoGeradoSagres(2018);
    PastaArquivosTeste pasta(QStringLiteral("sagres"), QStringLiteral("ano2018"));
    // A history with a cedilla shows the code page of each capture.
    const auto primeiro =
        banco.value(QStringLiteral("select first 1 NEMP from TBEMPENHO where MMAA = '032018' and ORGAO in "
                                   "(select CODIGO from TBORGAO where UND_GESTORA = :ug) order by NEMP"),
                    {{"ug", kUnidadeSagres}});
    ASSERT_FALSE(primeiro.isNull());
    banco.execute(QStringLiteral("update TBEMPENHO set HISTORICO = :h where NEMP = :n"),
                  {{"h", QStringLiteral("AQUISIÇÃO DE MATERIAL")}, {"n", primeiro}});
    const QDate dia =
        banco.value(QStringLiteral("select DATA from TBEMPENHO where NEMP = :n"), {{"n", primeiro}}).asDate();
    TSagres2018 g({&banco, QStringLiteral("032018"), kUnidadeSagres});
    const QString mensal = pasta.arquivo(QStringLiteral("201001032018Empenhos.txt"));
    const QString diario = pasta.arquivo(kUnidadeSagres + dia.toString(u"ddMMyyyy") + QStringLiteral("Empenhos.txt"));
    ASSERT_TRUE(g.Empenhos(mensal, std::nullopt));
    ASSERT_TRUE(g.Empenhos(diario, FiltroDia{ColunaDia::Data, dia}));
    const QByteArray m = lerBytes(mensal);
    const QByteArray d = lerBytes(diario);
    EXPECT_TRUE(m.contains("AQUISI\xC7\xC3O"));
    EXPECT_TRUE(d.contains("AQUISI\xC3\x87\xC3\x83O"));
    const auto lm = lerArquivoSagres(mensal, layoutEmpenhos2019(), Codificacao::Windows1252);
    const auto ld = lerArquivoSagres(diario, layoutEmpenhos2019(), Codificacao::Utf8);
    EXPECT_EQ(int(lm.size()), somaBanco(banco, QStringLiteral("TBEMPENHO"), QStringLiteral("032018")).linhas);
    ASSERT_FALSE(ld.empty());
    for (const RegistroLido& l : ld)
        EXPECT_EQ(l.data(QStringLiteral("DataEmpenho")), dia);
    EXPECT_EQ(lm.front().texto(QStringLiteral("Historico")), QStringLiteral("AQUISIÇÃO DE MATERIAL"));
}

} // namespace tavrin::test

// The pension fund's financial balance sheet (Anexo 13) and the general
// patrimonial balance sheet (Anexo 14) on the 2021 fixture, their prints,
// and two operators building at once on two connections.
#include "Lei4320Teste.h"

#include "statements/lei4320/BalancosLei4320.h"
#include "statements/lei4320/TQr_Rel_Balanco_Financeiro_ANEXO13.h"
#include "statements/lei4320/TQr_Rel_Balanco_Patrimonial_ANEXO14.h"

#include <thread>

namespace tavrin::test {

namespace {

class Anexos13e14 : public Lei4320Teste {};

// TIPO|SIT, left caption, VALOR01, VALOR02, right caption, VALOR04, VALOR05.
struct Esperada {
    const char *chave, *desc0, *v1, *v2, *desc1, *v4, *v5;
};

void conferir(const QMap<QString, LinhaAnexo4320>& m, std::initializer_list<Esperada> linhas)
{
    for (const Esperada& e : linhas) {
        const QString k = QString::fromLatin1(e.chave);
        ASSERT_TRUE(m.contains(k)) << e.chave;
        const LinhaAnexo4320& l = m[k];
        EXPECT_EQ(l.desc0, QString::fromUtf8(e.desc0)) << e.chave;
        EXPECT_EQ(l.desc1, QString::fromUtf8(e.desc1)) << e.chave;
        EXPECT_EQ(l.v(1), q(e.v1)) << e.chave;
        EXPECT_EQ(l.v(2), q(e.v2)) << e.chave;
        EXPECT_EQ(l.v(4), q(e.v4)) << e.chave;
        EXPECT_EQ(l.v(5), q(e.v5)) << e.chave;
    }
}

} // namespace

TEST_F(Anexos13e14, Anexo13FillsTheBudgetRowsByBoundCodesAndListsExtraBudgetTransferAndCashAccounts)
{
    GerarAnexo13_BalancoFinanceiroRPPS(banco(), QStringLiteral("414"), kCpf);
    EXPECT_EQ(linhas(QStringLiteral("414")), 20);

    const QString a = QStringLiteral("100.00");
    pconta(1, QStringLiteral("1122001"), QStringLiteral("IPTU"), {{}, {}, {}, a, {}, QStringLiteral("20.00")}, 0, 0,
           QStringLiteral("1112500000"));
    // "18..." has no origin row: only the category gets it.
    pconta(2, QStringLiteral("1122002"), QStringLiteral("OUTRA"), {{}, {}, {}, QStringLiteral("50.00")}, 0, 0,
           QStringLiteral("1810000000"));
    pconta(3, QStringLiteral("1122003"), QStringLiteral("INTRA"), {{}, {}, {}, QStringLiteral("30.00")}, 0, 0,
           QStringLiteral("7210000000"));
    pconta(4, QStringLiteral("1122004"), QStringLiteral("DEDUCAO"), {{}, {}, {}, {}, {}, QStringLiteral("5.00")}, 0, 0,
           QStringLiteral("9110000000"));
    pconta(5, QStringLiteral("6122001"), QStringLiteral("PESSOAL"),
           {{}, {}, QStringLiteral("400.00"), {}, {}, QStringLiteral("10.00")}, 0, 0, QStringLiteral("3122000000"));
    pconta(6, QStringLiteral("6122002"), QStringLiteral("NAO"), {{}, {}, QStringLiteral("400.00")}, 0, 0,
           QStringLiteral("3190110000"));
    pconta(7, QStringLiteral("2131001"), QStringLiteral("RESTOS"), {}, 0, 0, {}, QStringLiteral("S"));
    pconta(8, QStringLiteral("2188001"), QStringLiteral("EXTRA E TRANSF"),
           {{}, {}, {}, QStringLiteral("70.00"), QStringLiteral("20.00")}, 1, 1);
    pconta(9, QStringLiteral("2188002"), QStringLiteral("SO CREDITO"), {{}, {}, {}, {}, {}, QStringLiteral("15.00")},
           1);
    pconta(10, QStringLiteral("2188003"), QStringLiteral("SO DEBITO"), {{}, {}, {}, {}, QStringLiteral("9.00")}, 1);
    pconta(11, QStringLiteral("4511001"), QStringLiteral("TRANSF CREDITO"),
           {{}, {}, {}, {}, {}, QStringLiteral("12.00")}, 0, 1);
    contabil(QStringLiteral("11111010100"), QStringLiteral("CAIXA"),
             {QStringLiteral("100.00"), {}, {}, {}, QStringLiteral("50.00")});
    contabil(QStringLiteral("11112020100"), QStringLiteral("BANCO NOVO"), {{}, {}, {}, {}, QStringLiteral("40.00")});
    contabil(QStringLiteral("11112020101"), QStringLiteral("BANCO SUB"), {QStringLiteral("10.00")});
    contabil(QStringLiteral("11112010001"), QStringLiteral("FORA"), {QStringLiteral("10.00")});

    GerarAnexo13_BalancoFinanceiroRPPS(banco(), QStringLiteral("414"), kCpf);
    const auto m = lidas(QStringLiteral("414"));
    conferir(m, {
                    {"0001|001", "Receita Correntes", "", "170.00", "Despesas Orçamentárias", "", "390.00"},
                    {"0001|002", "  Receita Tributária", "120.00", "", "  Despesas Correntes", "390.00", ""},
                    {"0001|003", "  Receita de Contribuição", "", "", "     Pessoal e Encargos Sociais", "390.00", ""},
                    {"0001|016", "Receita Intra-Orçamentária", "", "30.00", "", "", ""},
                    {"0001|017", "  Contribuições Previdenciarias", "30.00", "", "", "", ""},
                    {"0001|019", "Receita de Deduções", "", "5.00", "", "", ""},
                    {"0001|020", "  Retenções da Dedução da Contribuição do FUMDEB", "5.00", "", "", "", ""},
                    {"0002|001", "RESTOS", "", "", "-", "", ""},
                    {"0002|002", "EXTRA E TRANSF", "", "70.00", "EXTRA E TRANSF", "", "20.00"},
                    {"0002|003", "SO CREDITO", "", "15.00", "-", "", ""},
                    {"0002|004", "-", "", "", "SO DEBITO", "", "9.00"},
                    {"0003|001", "EXTRA E TRANSF", "", "70.00", "EXTRA E TRANSF", "", "20.00"},
                    {"0003|002", "TRANSF CREDITO", "", "12.00", "", "", ""},
                    {"0004|001", "CAIXA", "", "100.00", "CAIXA", "", "150.00"},
                    {"0004|002", "", "", "", "BANCO NOVO", "", "40.00"},
                    {"0004|003", "    BANCO SUB", "10.00", "", "    BANCO SUB", "10.00", ""},
                });
    // No row was made for "18".
    EXPECT_EQ(m.size(), 20 + 4 + 2 + 3);
    EXPECT_EQ(m[QStringLiteral("0002|002")].referencia2, QStringLiteral("2188001"));

    TQr_Rel_Balanco_Financeiro_ANEXO13 r;
    const QString t = pdf(r, QStringLiteral("414"));
    for (const char* s :
         {"BALANÇO FINANCEIRO DO RPPS - ANEXO 13", "RECEITAS ORÇAMENTÁRIAS", "DESPESAS EXTRAORÇAMENTÁRIAS",
          "TRANSFERÊNCIA FINANCEIRA", "SALDO DO EXERCÍCIO SEGUINTE", "Soma", "Total", "205,00", "390,00", "85,00",
          "29,00", "82,00", "20,00", "100,00", "190,00", "472,00", "629,00"})
        EXPECT_TRUE(contem(t, QString::fromUtf8(s))) << s << "\n" << t.toStdString();
}

TEST_F(Anexos13e14, GeneralAnexo14PlacesAssetsAndLiabilitiesByRowAndBalancesTheTotals)
{
    GerarAnexo14_BalancoPatrimonial(banco(), QStringLiteral("415"), kCpf);
    auto m = lidas(QStringLiteral("415"));
    EXPECT_EQ(m.keys(),
              (QStringList{QStringLiteral("0001|001"), QStringLiteral("0002|001"), QStringLiteral("0003|001")}));
    conferir(m, {{"0002|001", "", "", "", "", "", ""}});
    {
        TQr_Rel_Balanco_Patrimonial_ANEXO14 r;
        const QString t = pdf(r, QStringLiteral("415"));
        EXPECT_TRUE(t.contains(QStringLiteral("ATIVO COMPENSADO"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("Total Geral")));
    }

    contabil(QStringLiteral("11111010100"), QStringLiteral("CAIXA"), {QStringLiteral("100.00")});
    contabil(QStringLiteral("11112020500"), QStringLiteral("BANCO A"), {QStringLiteral("200.00")});
    // A caption of fifty characters indented keeps its first fifty.
    const QString longa = QStringLiteral("BANCO A SUBCONTA DE MOVIMENTO COM NOME BEM LONGO X");
    contabil(QStringLiteral("11112020501"), longa, {QStringLiteral("50.00")});
    contabil(QStringLiteral("12310000000"), QStringLiteral("MOVEIS"), {QStringLiteral("300.00")});
    contabil(QStringLiteral("21580000000"), QStringLiteral("CONSIGNACOES"),
             {{}, QStringLiteral("120.00"), {}, {}, {}, {}, QStringLiteral("20.00")});
    contabil(QStringLiteral("53212010101"), QStringLiteral("RESTOS SUB"), {{}, QStringLiteral("40.00")});
    pconta(1, QStringLiteral("21592010101"), QStringLiteral("DEPOSITO DEVEDOR"), {QStringLiteral("60.00")});
    pconta(2, QStringLiteral("21592010102"), QStringLiteral("DEPOSITO CREDOR"),
           {{}, {}, {}, {}, {}, QStringLiteral("25.00")});
    pconta(3, QStringLiteral("73110000001"), QStringLiteral("GARANTIAS"), {QStringLiteral("500.00")});
    pconta(4, QStringLiteral("73110000002"), QStringLiteral("CAUCOES"), {QStringLiteral("70.00")});
    pconta(5, QStringLiteral("83210000001"), QStringLiteral("GARANTIAS RECEBIDAS"), {{}, QStringLiteral("500.00")});
    pconta(6, QStringLiteral("83210000002"), QStringLiteral("CAUCOES RECEBIDAS"), {{}, QStringLiteral("70.00")});
    pconta(7, QStringLiteral("2231001"), QStringLiteral("DIVIDA"), {{}, QStringLiteral("1000.00")});

    GerarAnexo14_BalancoPatrimonial(banco(), QStringLiteral("415"), kCpf);
    m = lidas(QStringLiteral("415"));
    conferir(m, {
                    {"0001|001", "Disponível", "", "300.00", "CONSIGNACOES", "", "100.00"},
                    {"0001|002", "CAIXA", "100.00", "", "DEPOSITO CREDOR", "", "25.00"},
                    {"0001|003", "BANCO A", "200.00", "", "    RESTOS SUB", "40.00", ""},
                    {"0001|004", "    BANCO A SUBCONTA DE MOVIMENTO COM NOME BEM LON", "50.00", "", "", "", ""},
                    {"0001|005", "Realizável", "", "60.00", "", "", ""},
                    {"0001|006", "    DEPOSITO DEVEDOR", "60.00", "", "", "", ""},
                    {"0002|001", "Bens Incorporaveis", "", "300.00", "D.F.I.-DIVIDA", "", "1000.00"},
                    {"0002|002", "    Bens Móveis", "300.00", "", "", "", ""},
                    {"0003|001", "  GARANTIAS", "", "500.00", "  GARANTIAS RECEBIDAS", "", "500.00"},
                    {"0003|002", "  CAUCOES", "", "70.00", "  CAUCOES RECEBIDAS", "", "70.00"},
                });
    EXPECT_EQ(m.size(), 10);
    EXPECT_EQ(m[QStringLiteral("0003|002")].referencia1, QStringLiteral("7311000000"));
    EXPECT_EQ(m[QStringLiteral("0003|002")].referencia2, QStringLiteral("8321000000"));
    EXPECT_EQ(m[QStringLiteral("0001|002")].referencia1, QStringLiteral("1111101010"));

    // Assets 1.230,00 against liabilities 1.695,00: the uncovered liability completes the left side.
    TQr_Rel_Balanco_Patrimonial_ANEXO14 r;
    const QString t = pdf(r, QStringLiteral("415"));
    for (const char* s :
         {"BALANÇO PATRIMONIAL - ANEXO 14 - Lei 4320 de 1964", "ATIVO FINANCEIRO", "PASSIVO PERMANENTE",
          "Passivo a Descoberto", "Ativo Real Líquido", "1.230,00", "465,00", "360,00", "125,00", "1.000,00", "570,00"})
        EXPECT_TRUE(contem(t, QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_EQ(t.count(QStringLiteral("1.695,00")), 3) << t.toStdString(); // the right "Soma" and both totals
}

TEST_F(Anexos13e14, TwoOperatorsBuildingAtOnceEachGetTheirOwnRowsAndNoOtherRowIsRewritten)
{
    recfor(QStringLiteral("1000000000"), QStringLiteral("1000.00"), QStringLiteral("800.00"));
    dotacaoCompleta(
        {QStringLiteral("3190110000"), QStringLiteral("300.00"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("100.00")});
    // A row of a third operator that holds a zero amount stays as it is.
    const QString terceiro = QStringLiteral("22233344405");
    banco().execute(QStringLiteral("insert into TBREL01 (REL, TIPO, SIT, OPERADOR, VALOR01) values ('417', '0001', "
                                   "'001', :op, 0)"),
                    {{"op", terceiro}});
    std::vector<std::thread> estacoes;
    const QString conexao = banco().connection();
    for (const QString& cpf : {kCpf, kOutroCpf})
        estacoes.emplace_back([conexao, cpf] {
            db::Database b;
            b.connect(conexao);
            for (int i = 0; i < 4; ++i)
                GerarAnexo12_BalancoOrcamentarioRPPS(b, QStringLiteral("417"), QStringLiteral("2021"), cpf);
        });
    for (auto& t : estacoes)
        t.join();
    EXPECT_EQ(linhas(QStringLiteral("417"), kCpf), 29);
    EXPECT_EQ(linhas(QStringLiteral("417"), kOutroCpf), 29);
    for (const QString& cpf : {kCpf, kOutroCpf}) {
        const auto m = lidas(QStringLiteral("417"), cpf);
        EXPECT_EQ(m[QStringLiteral("0001|001")].v(2), q("800.00"));
        EXPECT_EQ(m[QStringLiteral("0001|003")].v(5), q("100.00"));
    }
    const db::Value zero = banco().value(
        QStringLiteral("select VALOR01 from TBREL01 where REL = '417' and OPERADOR = :op"), {{"op", terceiro}});
    EXPECT_FALSE(zero.isNull());
    EXPECT_TRUE(zero.asCurrency().isZero());
}

} // namespace tavrin::test

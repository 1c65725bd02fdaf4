// The two index items of the emission: the education and health builders
// each runs by exercise year, and the statements printed by the annex
// table's own layouts over the operator's rows.
#include "EmissaoTeste.h"

#include "core/Funcoes.h"
#include "fiscal/anexos/TQr_Rel_Indices.h"

#include <QFileInfo>

namespace tavrin::test {

// MDE: the builder of the year up to 2020 (2019 and 2020 share the row
// numbering), 2019's from 2021 and for a year without an edition; health:
// 2018's for 2018 and 2019's for every other year.
TEST_F(EmissaoTeste, IndexItemsRunTheirBuildersByYear)
{
    const struct {
        const char* competencia;
        EdicaoRREO mde, saude;
    } casos[] = {
        {"062018", EdicaoRREO::E2018, EdicaoRREO::E2018}, {"062019", EdicaoRREO::E2019, EdicaoRREO::E2019},
        {"062020", EdicaoRREO::E2020, EdicaoRREO::E2019}, {"062021", EdicaoRREO::E2019, EdicaoRREO::E2019},
        {"062022", EdicaoRREO::E2019, EdicaoRREO::E2019}, {"062017", EdicaoRREO::E2019, EdicaoRREO::E2019},
    };
    auto e = emissao();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.competencia);
        ctx().CompetenciaAtual = QString::fromLatin1(c.competencia);
        gravado_ = {};
        e.emitir({QStringLiteral("CheckBox25"), QStringLiteral("CheckBox26")});
        const std::vector<std::pair<int, EdicaoRREO>> esperado{{207, c.mde}, {208, c.saude}};
        EXPECT_EQ(gravado_.construtores, esperado);
    }
}

// With the annex table's layouts the items print their statements over the
// operator's rows of the selected groups; without rows, the no-movement page.
TEST_F(EmissaoTeste, IndexItemsPrintThroughTheAnnexTable)
{
    tabelas_.layoutsRREO = &layoutsAnexosRREO();
    const auto linha = [](int relatorio, const char* tipo, int sequencia, const char* ref, const char* desc,
                          const char* valor07) {
        banco().execute(QStringLiteral("insert into TBREL_CONTABIL (RELATORIO, OPERADOR, TIPO, SEQUENCIA, "
                                       "REFERENCIA1, DESC1, VALOR07) values (:r, :o, :t, :s, :ref, :d, :v)"),
                        {{"r", relatorio},
                         {"o", kCpfEmissao},
                         {"t", QString::fromLatin1(tipo)},
                         {"s", sequencia},
                         {"ref", QString::fromLatin1(ref)},
                         {"d", QString::fromUtf8(desc)},
                         {"v", dinheiro(QString::fromLatin1(valor07))}});
    };
    linha(207, "0009", 2, "37", "37 - PERCENTUAL DE APLICAÇÃO EM MDE", "26.50");
    linha(207, "0001", 1, "1", "1 - RECEITA DE IMPOSTOS", "100.00");
    linha(207, "0010", 3, "38", "38 - FORA DA SELEÇÃO", "1.00");
    auto e = emissao();
    e.emitir({QStringLiteral("CheckBox25"), QStringLiteral("CheckBox26")});
    ASSERT_EQ(e.saidas().size(), 2u);
    EXPECT_EQ(e.saidas()[0].classe, QStringLiteral("TQr_Rel_Indices_MDE"));
    EXPECT_EQ(e.saidas()[1].classe, kLayoutSemMovimento);
    ASSERT_TRUE(QFileInfo::exists(e.saidas()[0].arquivo));
    const QString t = texto(e.saidas()[0].arquivo);
    EXPECT_TRUE(t.contains(kTituloIndicesMDE)) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1 - RECEITA DE IMPOSTOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("26,50%")));
    EXPECT_FALSE(t.contains(QStringLiteral("FORA DA SELEÇÃO")));
    EXPECT_LT(t.indexOf(QStringLiteral("RECEITA DE IMPOSTOS")), t.indexOf(QStringLiteral("PERCENTUAL DE APLICAÇÃO")));
}

} // namespace tavrin::test

// anexo01 of contas_anuais.xml on a generated 2021 year of the program's
// revenue edition, whose deductions are receipts of ordinary codes with a
// deduction kind (TIPO_LAN_REC 3, 4, 5): after the monthly update, each
// category is the collected revenue gross of its deductions and the
// deductions are the deduction element, both summed here with SQL over the
// receipts, for the whole body to December and for one work group to June.
#include "ApoioAnexosTeste.h"

#include "GeradorAno.h"
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/ContasAnuaisXML.h"
#include "shell/Bancos.h"

#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

const QString kOperador = QStringLiteral("52998224725");

// Collected revenue of the receipts of revenue kind 1 whose code begins
// with `origem`: an entry adds, anything else takes back.
const QString kSqlBruto = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 1 then VALOR else -VALOR end), 0) from TBCAIXA
 where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and CODRECEITA starting with :origem
   and MMAA <= :competencia %1)");
// The deduction receipts, positive: a reversal gives back.
const QString kSqlDeducoes = QStringLiteral(R"(
select coalesce(sum(case when TPLANCAMENTO = 2 then -VALOR else VALOR end), 0) from TBCAIXA
 where RD = 1 and OE = 1 and TIPO_LAN_REC > 1 and CODRECEITA is not null and MMAA <= :competencia %1)");
const QString kSqlDoGrupo =
    QStringLiteral(" and CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)");

// The small generated year with its deductions, as the fiscal annexes read it.
class ContasAnuaisDeducoesAno : public AnoGeradoFiscal {
protected:
    void SetUp() override
    {
        ctx().CpfOperador = kOperador;
        ctx().AnoExercicio = QStringLiteral("2021");
        ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    }
};

Currency somaSql(const QString& sql, const QString& origem, const QString& competencia, int grupo)
{
    db::Query q(BancoAno());
    q.setSql(sql.arg(grupo ? kSqlDoGrupo : QString()));
    q.bind({{"competencia", competencia}});
    if (!origem.isEmpty())
        q.bind(QStringLiteral("origem"), origem);
    if (grupo)
        q.bind(QStringLiteral("grupo"), grupo);
    q.open();
    return q.field(0).asCurrency();
}

} // namespace

TEST_F(ContasAnuaisDeducoesAno, TheCategoriesAreGrossAndTheDeductionsTheirOwnElement)
{
    db::Database& b = BancoAno();
    // Every deduction of the year is a receipt of an ordinary code.
    ASSERT_EQ(b.value(QStringLiteral("select count(*) from TBCAIXA where RD = 1 and OE = 1 and CODRECEITA "
                                     "starting with '9'"))
                  .asInt(),
              0);
    struct Caso {
        const char* competencia;
        int escopo;
        int grupo; // 0: every body
    };
    const Caso casos[] = {{"122021", atualizacao::ComIncorporacoes, 0}, {"062021", atualizacao::GrupoTrabalho, 2}};
    const std::pair<const char*, const char*> categorias[] = {{"receitaTributaria", "11"},
                                                              {"receitadeContribuicoes", "12"},
                                                              {"receitaPatrimonial", "13"},
                                                              {"receitaAgropecuaria", "14"},
                                                              {"receitaIndustrial", "15"},
                                                              {"receitadeServicos", "16"},
                                                              {"transferenciasCorrentes", "17"},
                                                              {"outrasReceitasCorrentes", "19"},
                                                              {"receitaOperacoesCredito", "21"},
                                                              {"receitaAlienacaoBens", "22"},
                                                              {"receitaAmortizacaoEmprestimos", "23"},
                                                              {"transferenciasCapital", "24"},
                                                              {"outrasReceitasCapital", "25"}};
    for (const Caso& k : casos) {
        const QString competencia = QString::fromLatin1(k.competencia);
        SCOPED_TRACE(competencia.toStdString());
        atualizacao::ParametrosAtualizacao pa;
        pa.competencia = competencia;
        pa.indiceEscopo = k.escopo;
        pa.grupoTrabalho = k.grupo;
        pa.unidadeGestora =
            b.value(QStringLiteral("select first 1 UND_GESTORA from TBORGAO where GRUPO_CONT = :g"), {{"g", k.grupo}})
                .asString();
        pa.cpfOperador = kOperador;
        const atualizacao::ResultadoAtualizacao ra = atualizacao::AtualizacaoMensal(b, pa).executar();
        ASSERT_TRUE(ra.concluida) << ra.mensagem.toStdString();

        const ParametrosContasAnuais p{QString(),
                                       2021,
                                       {QStringLiteral("201001")},
                                       kOperador,
                                       QStringLiteral("1.0"),
                                       QStringLiteral("12345678909"),
                                       competencia};
        ContextoContasAnuais c{b, p};
        pugi::xml_document doc;
        pugi::xml_node bloco = doc.append_child("anexo01");
        GerarXMLAnexo01_CategoriaEconomica(c, bloco);
        const pugi::xml_node dados = bloco.child("anexoDados01");
        auto valor = [&](const char* elemento) {
            return *Currency::parse(QString::fromUtf8(dados.child_value(elemento)));
        };

        const Currency deducoes = somaSql(kSqlDeducoes, {}, competencia, k.grupo);
        EXPECT_GT(deducoes, Currency());
        EXPECT_EQ(valor("deducaoTransferenciasFundeb"), deducoes);
        EXPECT_EQ(valor("deducaoRestituicoes"), Currency());
        EXPECT_EQ(valor("outrasDeducoes"), Currency());
        for (const auto& [elemento, origem] : categorias) {
            SCOPED_TRACE(elemento);
            EXPECT_EQ(valor(elemento), somaSql(kSqlBruto, QString::fromLatin1(origem), competencia, k.grupo));
        }
        EXPECT_EQ(b.value(QStringLiteral("select count(*) from TBREL01 where REL = '402' and OPERADOR = :o"),
                          {{"o", kOperador}})
                      .asInt(),
                  0);
    }
}

} // namespace tavrin::test

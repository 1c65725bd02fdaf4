// The generated year's check that its books are a city's: one column of one
// row changed as a city's books would not hold it, and the check names the
// rule; the bound just inside passes.
#include "GeradorAnoTeste.h"

#include "ConferenciaAnoInterno.h"

#include "db/Database.h"

#include <QString>
#include <gtest/gtest.h>

namespace tavrin::gerador {
namespace {

QStringList regrasAcusadas(db::Database& b)
{
    QStringList falhas;
    conferencia::Falhas falha{falhas};
    conferencia::conferirLivrosDaCidade(b, falha);
    return falhas;
}

TEST_F(GeradorAnoTest, ConferenciaAcusaLivrosQueUmaCidadeNaoTem)
{
    db::Database& b = BancoAno();
    EXPECT_TRUE(regrasAcusadas(b).isEmpty()) << regrasAcusadas(b).join(u'\n').toStdString();

    // The row `sqlChave` names (by its key column), its column set to the SQL
    // expression `valor` (:chave its key); `regra` the rule named, empty when none is.
    const struct {
        const char *tabela, *colunaChave, *sqlChave, *coluna, *valor, *regra;
    } casos[] = {
        // The employer's contribution to the INSS on FGTS, or with another
        // national sub-element; to the pension fund on the INSS's.
        {"TBEMPENHO", "NEMP",
         "select min(e.NEMP) from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR where e.NDESP starting "
         "with '319013' and f.NOME starting with 'INSTITUTO NACIONAL'",
         "SUBELEMENTO", "'001'", "cidade.patronal"},
        {"TBEMPENHO", "NEMP",
         "select min(e.NEMP) from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR where e.NDESP starting "
         "with '319013' and f.NOME starting with 'INSTITUTO NACIONAL'",
         "SUBELEMENTO_STN", "'01'", "cidade.patronal"},
        {"TBEMPENHO", "NEMP",
         "select min(e.NEMP) from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR where e.NDESP starting "
         "with '319013' and f.NOME containing 'PREVIDENCIA'",
         "SUBELEMENTO", "'002'", "cidade.patronal"},
        // A purchase, or its resto, owed to the entity's own payroll.
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where NDESP starting with '339030'", "FORNECEDOR",
         "(select min(CPFCNPJ) from TBFORNEC where NOME starting with 'FOLHA DE PAGAMENTO')", "cidade.compra-da-folha"},
        {"TBRESTOSAPG", "NEMP", "select min(NEMP) from TBRESTOSAPG where NDESP starting with '339030'", "FORNECEDOR",
         "(select min(CPFCNPJ) from TBFORNEC where NOME starting with 'FOLHA DE PAGAMENTO')", "cidade.compra-da-folha"},
        // The debt's principal owed to a person.
        {"TBEMPENHO", "NEMP", "select min(NEMP) from TBEMPENHO where NDESP starting with '469071'", "FORNECEDOR",
         "(select min(CPFCNPJ) from TBFORNEC where TIPOCREDOR = '1')", "cidade.divida-credor"},
        // A creditor's purchases without procurement in an órgão: 99.999,99
        // in the year taken, 100.000,00 named.
        {"TBEMPENHO", "NEMP",
         "select min(NEMP) from TBEMPENHO where NDESP starting with '339030' and TPLICI is null and SUBELEMENTO = "
         "'016'",
         "VALOR",
         "99999.99 - (select coalesce(sum(x.VALOR), 0) from TBEMPENHO x join TBEMPENHO e on e.NEMP = :chave where "
         "x.ORGAO = "
         "e.ORGAO and x.FORNECEDOR = e.FORNECEDOR and x.NEMP <> e.NEMP and x.TPLICI is null and substring(x.NDESP "
         "from 3 for 4) in ('9030', '9036', '9039', '9051', '9052') and x.SUBELEMENTO not in ('021', '049', '050', "
         "'057', '089', '094'))",
         ""},
        {"TBEMPENHO", "NEMP",
         "select min(NEMP) from TBEMPENHO where NDESP starting with '339030' and TPLICI is null and SUBELEMENTO = "
         "'016'",
         "VALOR",
         "100000 - (select coalesce(sum(x.VALOR), 0) from TBEMPENHO x join TBEMPENHO e on e.NEMP = :chave where "
         "x.ORGAO = "
         "e.ORGAO and x.FORNECEDOR = e.FORNECEDOR and x.NEMP <> e.NEMP and x.TPLICI is null and substring(x.NDESP "
         "from 3 for 4) in ('9030', '9036', '9039', '9051', '9052') and x.SUBELEMENTO not in ('021', '049', '050', "
         "'057', '089', '094'))",
         "cidade.compras-sem-licitacao"},
        // A procurement of another object that would be of medicines.
        {"TBLICITACAO", "NUMERO", "select min(NUMERO) from TBLICITACAO where not DESCRICAO containing 'MEDICAMENTO'",
         "DESCRICAO", "'AQUISICAO DE MEDICAMENTOS'", "cidade.licitante-do-ramo"},
        // Office supplies on the fuel's national sub-element.
        {"TBEMPENHO", "NEMP",
         "select min(NEMP) from TBEMPENHO where NDESP starting with '339030' and SUBELEMENTO = '016'",
         "SUBELEMENTO_STN", "'01'", "cidade.subelemento-stn"},
        // A balance not used given as a want of cash.
        {"TBESTORNOEMP", "CODIGO", "select min(CODIGO) from TBESTORNOEMP where TIPO_MOTIVO = 9", "TIPO_MOTIVO", "1",
         "cidade.motivo-anulacao"},
    };
    for (const auto& c : casos) {
        const QString tabela = QString::fromLatin1(c.tabela), coluna = QString::fromLatin1(c.coluna),
                      colunaChave = QString::fromLatin1(c.colunaChave);
        const std::string caso = (tabela + u'.' + coluna + u' ' + QString::fromLatin1(c.valor)).toStdString();
        const db::Value chave = b.value(QString::fromLatin1(c.sqlChave));
        ASSERT_FALSE(chave.isNull()) << caso;
        const QString onde = QStringLiteral(" where %1 = :chave").arg(colunaChave);
        const db::Value antes =
            b.value(QStringLiteral("select %1 from %2").arg(coluna, tabela) + onde, {{"chave", chave}});
        b.execute(QStringLiteral("update %1 set %2 = %3").arg(tabela, coluna, QString::fromLatin1(c.valor)) + onde,
                  {{"chave", chave}});
        const QStringList falhas = regrasAcusadas(b);
        b.execute(QStringLiteral("update %1 set %2 = :valor").arg(tabela, coluna) + onde,
                  {{"valor", antes}, {"chave", chave}});
        const QString regra = QString::fromLatin1(c.regra);
        if (regra.isEmpty())
            EXPECT_TRUE(falhas.isEmpty()) << caso << ": " << falhas.join(u'\n').toStdString();
        else
            EXPECT_TRUE(falhas.join(u'\n').contains(QStringLiteral("regra ") + regra))
                << caso << ": " << falhas.join(u'\n').toStdString();
    }
    EXPECT_TRUE(regrasAcusadas(b).isEmpty());
}

} // namespace
} // namespace tavrin::gerador

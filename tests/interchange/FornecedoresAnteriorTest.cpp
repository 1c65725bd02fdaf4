// 2021's creditors, receipt texts and December reconciliation items carried
// into 2022: a creditor of both years keeps its name and takes the six
// employment fields, a new one the next code; each creditor's latest
// November/December text; the December items copied under new codes and
// replaced by a second run.
#include "AnoAnteriorImportacaoTeste.h"
#include "ScriptedInteraction.h"

#include "interchange/FornecedoresAnterior.h"
#include "shell/TdmAnoAnterior.h"

namespace tavrin::test {

namespace {

// Fixture over two databases: `anterior_` is the 2021 source and `BancoAno()` the 2022 target. The
// rows it plants differ between the years, so a result shows whether a value was kept, carried
// over or dropped.
class FornecedoresAnterior : public AnosImportacaoAnterior {
protected:
    // 2021's creditors changed after 2022 was made from it.
    void alterarCredoresAnteriores()
    {
        db::Database& b = anterior_;
        // The test looks up this same key in 2022, so it must belong to a creditor both years
        // hold.
        cpfComum_ = b.value(QStringLiteral("select min(CPFCNPJ) from TBFORNEC")).asString();
        // CBO is left empty on purpose: the test expects it to reach 2022 as null, replacing the
        // value held there.
        b.execute(QStringLiteral("update TBFORNEC set CTPS = '1234567', SERIE = '123', PISPASEP = '12345678901', "
                                 "CBO = '', CATEGORIA = '01', MOVIMENTO = 'N1' where CPFCNPJ = :c"),
                  {{"c", cpfComum_}});
        // The condition `1 = 1` does not narrow the row copied, so every column the test reads
        // back is set here. Code 999999 must not turn up in 2022, where the creditor is numbered
        // anew.
        copiarLinha(b, QStringLiteral("TBFORNEC"), QStringLiteral("1 = 1"),
                    {{QStringLiteral("CODIGO"), 999999},
                     {QStringLiteral("CPFCNPJ"), QStringLiteral("99999999000191")},
                     {QStringLiteral("NOME"), QStringLiteral("CREDOR SÓ DE 2021")},
                     {QStringLiteral("MMAA"), QStringLiteral("112021")},
                     {QStringLiteral("DATACAD"), QDate(2021, 11, 3)}});
        // Two commitments of one creditor: the December one with the higher number gives the text.
        for (const auto& [nemp, mmaa] :
             {std::pair{990301, "112021"}, std::pair{990302, "122021"}, std::pair{990300, "122021"}})
            copiarLinha(b, QStringLiteral("TBEMPENHO"), QStringLiteral("NEMP = (select min(NEMP) from TBEMPENHO)"),
                        {{QStringLiteral("NEMP"), nemp},
                         {QStringLiteral("FORNECEDOR"), QStringLiteral("99999999000191")},
                         {QStringLiteral("MMAA"), QString::fromLatin1(mmaa)},
                         {QStringLiteral("HISTORICO"), QStringLiteral("texto %1").arg(nemp)}});
    }
    // Plants two December items and one November item. Each insert takes the highest code plus 1,
    // or 1 when the table is empty.
    void prepararAnterior() override
    {
        db::Database& b = anterior_;
        const int conta = b.value(QStringLiteral("select min(CODIGO) from TBPCONTAS")).asInt();
        // The November item also has 31/12/2021 as its reconciliation date, so only MMAA sets it
        // apart; an import that chose by date would bring it in and fail the test.
        for (const auto& [mmaa, valor] : {std::pair{"122021", 10}, std::pair{"122021", 20}, std::pair{"112021", 30}})
            b.execute(QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, "
                                     "VALOR, MMAA, DATACAD, OPERADOR) select coalesce(max(CODIGO), 0) + 1, :p, 'D', "
                                     "'pendência', DATE '2021-12-31', :v, :m, DATE '2021-12-31', '12345678909' from "
                                     "TBCONCILIACAO"),
                      {{"p", conta}, {"v", valor}, {"m", QString::fromLatin1(mmaa)}});
    }
    // Empty until `alterarCredoresAnteriores` runs, so that call must come before any query that
    // uses it.
    QString cpfComum_;
};

TEST_F(FornecedoresAnterior, CreditorsTakeTheEmploymentFieldsNewOnesTheNextCodeAndTheirLatestText)
{
    alterarCredoresAnteriores();
    // The name must survive the import and the CBO must not, which shows that only the employment
    // fields are overwritten.
    BancoAno().execute(QStringLiteral("update TBFORNEC set NOME = 'NOME DE 2022', CBO = '99999' where CPFCNPJ = :c"),
                       {{"c", cpfComum_}});
    // This text exists only in 2022. The comparison of the whole TBRECIBO table further down fails
    // if it outlives the import.
    BancoAno().execute(QStringLiteral("insert into TBRECIBO (CPFCNPJ, HISTORICO) values (:c, 'texto de 2022')"),
                       {{"c", cpfComum_}});
    // Read before the import, because the creditor it adds raises the maximum.
    const int maior = BancoAno().value(QStringLiteral("select max(CODIGO) from TBFORNEC")).asInt();
    {
        ScriptedInteraction s;
        s.yes();
        importarFornecedoresComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametros());
        EXPECT_EQ(s.messages(), (QStringList{QStringLiteral("Importação dos Fornecedores realizada com sucesso!"),
                                             QStringLiteral("Importação dos Históricos de Fornecedores realizada com "
                                                            "sucesso!")}));
        // An assertion that stops the test, since `front()` on an empty list is undefined. One
        // backup serves both imports of the run.
        ASSERT_EQ(backups_.size(), 1);
        EXPECT_TRUE(backups_.front().contains(QStringLiteral("-IMPORT_RD_Gerado_no_Dia_")));
    }
    // The `coalesce` tells a null CBO from an empty one: 2022 held 99999, 2021 held an empty text,
    // and null is what must remain.
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select NOME, CTPS, SERIE, PISPASEP, coalesce(CBO, 'nulo'), "
                                                        "CATEGORIA, MOVIMENTO from TBFORNEC where CPFCNPJ = '") +
                                             cpfComum_ + QStringLiteral("'")),
              QStringList{QStringLiteral("NOME DE 2022|1234567|123|12345678901|nulo|01|N1")});
    // Only the code changes on the way: if 2022's highest was 250, the creditor gets 251, not
    // 999999, while its month and registration date stay those of 2021.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select CODIGO, NOME, MMAA, DATACAD from TBFORNEC where CPFCNPJ = "
                                                  "'99999999000191'")),
        QStringList{QStringLiteral("%1|CREDOR SÓ DE 2021|112021|03/11/2021").arg(maior + 1)});
    // Equal totals show that creditors found in both years were updated in place and not inserted
    // again.
    EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBFORNEC")).asInteger(),
              anterior_.value(QStringLiteral("select count(*) from TBFORNEC")).asInteger());

    // Each creditor's latest November/December commitment, found here another way.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select CPFCNPJ, HISTORICO from TBRECIBO order by 1")),
        linhasConsulta(anterior_, QStringLiteral("select e.FORNECEDOR, e.HISTORICO from TBEMPENHO e where "
                                                 "substring(e.MMAA from 1 for 2) in ('11', '12') and not exists "
                                                 "(select 1 from TBEMPENHO f where f.FORNECEDOR = e.FORNECEDOR and "
                                                 "substring(f.MMAA from 1 for 2) in ('11', '12') and (f.MMAA > e.MMAA "
                                                 "or (f.MMAA = e.MMAA and f.NEMP > e.NEMP))) order by 1")));
    // The month is compared before the number: 990301 is above 990300 but belongs to November, so
    // it loses to both December commitments, and 990302 beats 990300 within December.
    EXPECT_EQ(
        linhasConsulta(BancoAno(), QStringLiteral("select HISTORICO from TBRECIBO where CPFCNPJ = '99999999000191'")),
        QStringList{QStringLiteral("texto 990302")});
}

TEST_F(FornecedoresAnterior, DecemberReconciliationIsCopiedUnderNewCodesAndReplacedByASecondRun)
{
    const int conta = BancoAno().value(QStringLiteral("select min(CODIGO) from TBPCONTAS")).asInt();
    // Code 5 fixes where the copies start, at 6, and its month, 03/2022, puts the item outside
    // what a run may replace.
    BancoAno().execute(QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, DTCONCILIACAO, "
                                      "VALOR, MMAA, DATACAD, OPERADOR) values (5, :p, 'C', 'de 2022', "
                                      "DATE '2022-03-01', 1, '032022', DATE '2022-03-01', '12345678909')"),
                       {{"p", conta}});
    // CODIGO is left out of the columns because the copies are renumbered, yet it orders the rows,
    // so the copies must also keep the order of the originals.
    const QString itens = QStringLiteral("select PCONTAS, CHEQUE, DOCUMENTO, TIPO, DESCRICAO, DTCONCILIACAO, "
                                         "DTDOCUMENTO, VALOR, MMAA, DATACAD, OPERADOR from TBCONCILIACAO where "
                                         "MMAA = '122021' order by CODIGO");
    // The second pass expects exactly what the first did, so the earlier copies must be gone
    // before the new codes are given. With two items, copies left behind would hold 6 and 7, and
    // the count would be 4 instead of 2.
    for (int vez = 0; vez < 2; ++vez) {
        ScriptedInteraction s;
        s.yes();
        importarConciliacaoComMensagens(BancoAno(), *TdmAnoAnterior::criar(), parametros());
        EXPECT_EQ(s.messages(),
                  QStringList{QStringLiteral("Importação das Conciliações Bancárias realizada com sucesso!")});
        EXPECT_EQ(linhasConsulta(BancoAno(), itens), linhasConsulta(anterior_, itens)) << vez;
        EXPECT_EQ(
            linhasConsulta(BancoAno(), QStringLiteral("select min(CODIGO), count(*) from TBCONCILIACAO where MMAA = "
                                                      "'122021'")),
            QStringList{QStringLiteral("6|%1").arg(linhasConsulta(anterior_, itens).size())});
        // Nothing but the 2022 item may lie outside December, which also proves that the November
        // item stayed behind.
        EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select CODIGO, DESCRICAO from TBCONCILIACAO where MMAA <> "
                                                            "'122021'")),
                  QStringList{QStringLiteral("5|de 2022")});
    }
    // Checked after both passes: unlike the creditors' import, this one takes no backup.
    EXPECT_TRUE(backups_.isEmpty());
}

} // namespace

} // namespace tavrin::test

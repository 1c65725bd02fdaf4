#include "registries/TdmEmpresa.h"

#include "shell/TDM.h"

namespace tavrin {

namespace {
// SEFIP record 30: per creditor with a PIS/PASEP number, the INSS base of the
// month's payments of commitments of one expense nature. The generator
// replaces the month and the nature.
QString reg30(int tpLancamento)
{
    return QStringLiteral(R"(
select f.CPFCNPJ, f.PISPASEP, f.NOME, f.CATEGORIA, f.CBO,
       sum(c.VL_EMP * c.VIBINSS / 100) SOMA
  from TBCAIXA c
  join TBEMPENHO e on e.NEMP = c.NEMP
  join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = %1
   and c.MMAA = '012021' and e.NDESP = '3390360000'
   and f.PISPASEP is not null
 group by f.CPFCNPJ, f.PISPASEP, f.NOME, f.CATEGORIA, f.CBO
 order by f.PISPASEP)")
        .arg(tpLancamento);
}
} // namespace

TdmEmpresa::TdmEmpresa(db::Database& banco)
    : DataModule(QStringLiteral("dmEmpresa"), banco),
      tbEmpresa(dataset(QStringLiteral("tbEmpresa"), QStringLiteral("select * from TBEMPRESA"))),
      tbCodRecSEFIP(
          dataset(QStringLiteral("tbCodRecSEFIP"), QStringLiteral("select * from TBCODRECSEFIP order by CODIGO"))),
      SQLReg30(dataset(QStringLiteral("SQLReg30"), reg30(1))),
      SQLReg30EstPG(dataset(QStringLiteral("SQLReg30EstPG"), reg30(2))),
      cdsAutor_Empenho(dataset(QStringLiteral("cdsAutor_Empenho"),
                               QStringLiteral("select * from TBAUTOR_EMPENHO order by orgao, ndesp"))),
      tbEmpresaTemp(memoryDataset(QStringLiteral("tbEmpresaTemp"))),
      tbFPAS(query(QStringLiteral("tbFPAS"), QStringLiteral("select *  from TFPAS"))),
      sqlDIRF(
          query(QStringLiteral("sqlDIRF"), QStringLiteral("select nome, cpfcnpj from tbFornec where tipoCredor = 1"))),
      sqlRendimentoDIRF(query(QStringLiteral("sqlRendimentoDIRF"), QStringLiteral("select * from tbCaixa"))),
      sqlRendimentoAuxDIRF(query(QStringLiteral("sqlRendimentoAuxDIRF"), QStringLiteral("select * from tbCaixa")))
{}

std::shared_ptr<TdmEmpresa> TdmEmpresa::criar()
{
    return db::sharedModule<TdmEmpresa>(DM().MDatabasePrincipal);
}

void TdmEmpresa::criarEmpresaTemp()
{
    tbEmpresaTemp.close();
    if (tbEmpresaTemp.fieldCount() == 0) {
        tbEmpresaTemp.addField(QStringLiteral("CODIGO"), db::FieldType::String, 5).setLabel(QStringLiteral("Código"));
        tbEmpresaTemp.addField(QStringLiteral("DESCRICAO"), db::FieldType::String, 70)
            .setLabel(QStringLiteral("Descrição"));
    }
    tbEmpresaTemp.createDataset();
}

} // namespace tavrin

#include "treasury/TdmRestoAPagar.h"

#include "shell/CamposTabelas.h"
#include "shell/TDM.h"

namespace tavrin {

namespace {

// TBRESTOSAPG has no VALOR column: the yearly total is of the inscribed
// commitment value VALOR_EMP.
const QString kSqlRPAno = QStringLiteral(R"(
select ANO, sum(VALOR_EMP) VALOR from TBRESTOSAPG group by ANO order by ANO)");

// Elements 01, 03, 04, 05, 06, 11, 13, 16, 34, 94 and 95 (personnel and
// social charges) open on 2.1.1.1.1.02.01, every other one on 2.1.3.1.1.01.99.
const QString kSqlParaAbertura = QStringLiteral(R"(
select ANO,
       sum((coalesce(VALOR_EMP, 0) - coalesce(VALOR_CANC_ANT, 0)) - coalesce(VALOR_PG_ANT, 0)) VL_RP,
       sum(coalesce(VALOR_LIQ_ANT, 0) - coalesce(VALOR_PG_ANT, 0)) VL_P,
       sum((coalesce(VALOR_EMP, 0) - coalesce(VALOR_CANC_ANT, 0)) - coalesce(VALOR_LIQ_ANT, 0)) VL_NP,
       '2.1.1.1.1.02.01' CONTAPCASP
  from TBRESTOSAPG
 where substring(NDESP from 5 for 2) in ('01', '03', '04', '05', '06', '11', '13', '16', '34', '94', '95')
 group by ANO
union all
select ANO,
       sum((coalesce(VALOR_EMP, 0) - coalesce(VALOR_CANC_ANT, 0)) - coalesce(VALOR_PG_ANT, 0)),
       sum(coalesce(VALOR_LIQ_ANT, 0) - coalesce(VALOR_PG_ANT, 0)),
       sum((coalesce(VALOR_EMP, 0) - coalesce(VALOR_CANC_ANT, 0)) - coalesce(VALOR_LIQ_ANT, 0)),
       '2.1.3.1.1.01.99'
  from TBRESTOSAPG
 where substring(NDESP from 5 for 2) not in ('01', '03', '04', '05', '06', '11', '13', '16', '34', '94', '95')
 group by ANO
 order by 1 desc, 4, 2)");

const QString kSqlRestosAPgExibir = QStringLiteral(R"(
select r.*, f.NOME from TBRESTOSAPG r left join TBFORNEC f on f.CPFCNPJ = r.FORNECEDOR order by r.NEMP, r.ANO)");

} // namespace

TdmRestoAPagar::TdmRestoAPagar(db::Database& banco)
    : DataModule(QStringLiteral("dmRestoAPagar"), banco),
      cdsTBRestosAPg(
          dataset(QStringLiteral("cdsTBRestosAPg"), QStringLiteral("select * from TBRestosAPg order by NEMP, ANO"))),
      cdsTBCancel_RestosAUX(
          dataset(QStringLiteral("cdsTBCancel_RestosAUX"),
                  QStringLiteral("select NUMERO_EST, NEMP, ANO, VALOR from TBCancel_Restos order by numero_est"))),
      cdsConsultarPagamentoRP(dataset(QStringLiteral("cdsConsultarPagamentoRP"),
                                      QStringLiteral("select NEMP_RP, ANO_RP, PARCELA, DATAMOV, VALOR, CODIGO, "
                                                     "CODCONTA, TPPAGO, TPLANCAMENTO from TBCAIXA order by DATAMOV"))),
      cdsRPAno(dataset(QStringLiteral("cdsRPAno"), kSqlRPAno)),
      cdsParaAbertura(dataset(QStringLiteral("cdsParaAbertura"), kSqlParaAbertura)),
      cdsTBLiquidacaoRP(dataset(QStringLiteral("cdsTBLiquidacaoRP"), QStringLiteral("select * from TBLiquidacao_rp"))),
      cdsRPTemp(memoryDataset(QStringLiteral("cdsRPTemp"))),
      cdsTBCancel_Restos(dataset(QStringLiteral("cdsTBCancel_Restos"),
                                 QStringLiteral("select * from TBCancel_Restos order by numero_est"))),
      cdsTBRestosAPgExibir(dataset(QStringLiteral("cdsTBRestosAPgExibir"), kSqlRestosAPgExibir)),
      sConsultaEmpenho(
          query(QStringLiteral("sConsultaEmpenho"), QStringLiteral("select * from TBRestosAPg order by ANO, NEMP")))
{
    db::declareFields(cdsTBRestosAPg, CamposTBRestosAPG());
    DeclararValorRP(cdsTBRestosAPg);
    db::declareFields(cdsTBRestosAPgExibir, CamposTBRestosAPG());
    cdsTBRestosAPgExibir.addField(QStringLiteral("NOME"), db::FieldType::String, 80);
    DeclararValorRP(cdsTBRestosAPgExibir);
    // The row layout from NEMP to VALOR_PG_ANT.
    for (const db::FieldSpec& f : CamposTBRestosAPG()) {
        cdsRPTemp.addField(QString::fromLatin1(f.name), f.type, f.size);
        if (QLatin1String(f.name) == QLatin1String("VALOR_PG_ANT"))
            break;
    }
}

std::shared_ptr<TdmRestoAPagar> TdmRestoAPagar::criar()
{
    return db::sharedModule<TdmRestoAPagar>(DM().MDatabasePrincipal);
}

} // namespace tavrin

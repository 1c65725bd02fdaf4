#include "registries/TDMExe.h"

#include "shell/TDM.h"

namespace tavrin {

namespace {
const std::pair<const char*, const char*> kDatasets[] = {
    {"cdsEXETBCONCILIACAO", "Select * from TBCONCILIACAO"},
    {"cdsAuxaConcilicao", "select * from TBCONCILIACAO"},
    {"cdsTBFornecLic", "select * from TBLiciFornec"},
    {"cdsFL", "select f.codigo, f.cpfcnpj, f.nome, fl.valor from tbFornec f, tbLiciFornec fl"},
    {"cdsGroupVLFornecLici", "select numero, tipoLici, und_gestora,  sum(valor) soma from  TBLiciFornec "
                             "group by numero, tipoLici,  und_gestora order by numero, tipoLici"},
    {"cdsTBConvenio", "select * from TBConvenio order by numero"},
    {"cdsTBAditivoLici", "select * from TBADITIVOLICI"},
    {"cdsTBMovExercAnterior", "select * from tbMovExercAnt order by codigo"},
    {"cdsTBNNotas_Explic", "select * from TBNotas_explic"},
    {"cdsTBContrato", "select * from TBCONTRATO"},
    {"cdsFornecContr", "select f.codigo, f.cpfcnpj, f.nome, c.numero, c.valor from tbFornec f, tbcontrato c"},
};
} // namespace

TDMExe::TDMExe(db::Database& banco)
    : DataModule(QStringLiteral("DMExe"), banco),
      cdsTBBens(dataset(QStringLiteral("cdsTBBens"), QStringLiteral("select * from TBBens order by codigo"))),
      cdsTBObras(dataset(QStringLiteral("cdsTBObras"), QStringLiteral("select * from TBObra order by numero"))),
      cdsTBLicitacao(dataset(QStringLiteral("cdsTBLicitacao"), QStringLiteral("select * from TBLicitacao order by numero"))),
      cdsTBLanContabil(dataset(QStringLiteral("cdsTBLanContabil"), QStringLiteral("Select * from tbLanContabil"))),
      cdsTempLici(memoryDataset(QStringLiteral("cdsTempLici"))),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sqlConsultaCodigo(query(QStringLiteral("sqlConsultaCodigo"), QStringLiteral("select * from TBBens"))),
      sqlConsultarLanContabil(query(QStringLiteral("sqlConsultarLanContabil"), QStringLiteral("Select * from tbLanContabil")))
{
    for (const auto& [nome, sql] : kDatasets) dataset(QString::fromLatin1(nome), QString::fromLatin1(sql));
    for (const char* campo : {"contrato", "licitacao", "tipolici", "fornecedor"})
        cdsTempLici.addField(QString::fromLatin1(campo), db::FieldType::String, 60);
    cdsTempLici.createDataset();
}

std::shared_ptr<TDMExe> TDMExe::criar()
{
    return db::sharedModule<TDMExe>(DM().MDatabasePrincipal);
}

} // namespace tavrin

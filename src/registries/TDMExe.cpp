#include "registries/TDMExe.h"

#include "shell/TDM.h"

namespace tavrin {

TDMExe::TDMExe(db::Database& banco)
    : DataModule(QStringLiteral("DMExe"), banco),
      cdsTBBens(dataset(QStringLiteral("cdsTBBens"), QStringLiteral("select * from TBBens order by codigo"))),
      cdsTBObras(dataset(QStringLiteral("cdsTBObras"), QStringLiteral("select * from TBObra order by numero"))),
      cdsTBLicitacao(
          dataset(QStringLiteral("cdsTBLicitacao"), QStringLiteral("select * from TBLicitacao order by numero"))),
      cdsTBLanContabil(dataset(QStringLiteral("cdsTBLanContabil"), QStringLiteral("Select * from tbLanContabil"))),
      cdsTempLici(memoryDataset(QStringLiteral("cdsTempLici"))),
      cdsEXETBCONCILIACAO(
          dataset(QStringLiteral("cdsEXETBCONCILIACAO"), QStringLiteral("Select * from TBCONCILIACAO"))),
      cdsAuxaConcilicao(dataset(QStringLiteral("cdsAuxaConcilicao"), QStringLiteral("select * from TBCONCILIACAO"))),
      cdsTBFornecLic(dataset(QStringLiteral("cdsTBFornecLic"), QStringLiteral("select * from TBLiciFornec"))),
      cdsFL(dataset(QStringLiteral("cdsFL"),
                    QStringLiteral("select f.codigo, f.cpfcnpj, f.nome, fl.valor from tbFornec f, tbLiciFornec fl"))),
      cdsGroupVLFornecLici(
          dataset(QStringLiteral("cdsGroupVLFornecLici"),
                  QStringLiteral("select numero, tipoLici, und_gestora,  sum(valor) soma from  TBLiciFornec "
                                 "group by numero, tipoLici,  und_gestora order by numero, tipoLici"))),
      cdsTBConvenio(
          dataset(QStringLiteral("cdsTBConvenio"), QStringLiteral("select * from TBConvenio order by numero"))),
      cdsTBAditivoLici(dataset(QStringLiteral("cdsTBAditivoLici"), QStringLiteral("select * from TBADITIVOLICI"))),
      cdsTBMovExercAnterior(dataset(QStringLiteral("cdsTBMovExercAnterior"),
                                    QStringLiteral("select * from tbMovExercAnt order by codigo"))),
      cdsTBNNotas_Explic(dataset(QStringLiteral("cdsTBNNotas_Explic"), QStringLiteral("select * from TBNotas_explic"))),
      cdsTBContrato(dataset(QStringLiteral("cdsTBContrato"), QStringLiteral("select * from TBCONTRATO"))),
      cdsFornecContr(dataset(
          QStringLiteral("cdsFornecContr"),
          QStringLiteral("select f.codigo, f.cpfcnpj, f.nome, c.numero, c.valor from tbFornec f, tbcontrato c"))),
      sConsulta(query(QStringLiteral("sConsulta"), QStringLiteral("select * from TBORGAO"))),
      sqlConsultaCodigo(query(QStringLiteral("sqlConsultaCodigo"), QStringLiteral("select * from TBBens"))),
      sqlConsultarLanContabil(
          query(QStringLiteral("sqlConsultarLanContabil"), QStringLiteral("Select * from tbLanContabil")))
{
    for (const char* campo : {"contrato", "licitacao", "tipolici", "fornecedor"})
        cdsTempLici.addField(QString::fromLatin1(campo), db::FieldType::String, 60);
    cdsTempLici.createDataset();
}

std::shared_ptr<TDMExe> TDMExe::criar()
{
    return db::sharedModule<TDMExe>(DM().MDatabasePrincipal);
}

} // namespace tavrin

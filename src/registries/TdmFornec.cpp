#include "registries/TdmFornec.h"

#include "shell/TDM.h"

namespace tavrin {

TdmFornec::TdmFornec(db::Database& banco)
    : DataModule(QStringLiteral("dmFornec"), banco),
      cdsTBFornec(dataset(QStringLiteral("cdsTBFornec"), QStringLiteral("select * from tbfornec"))),
      cdsTBFornecAux(
          dataset(QStringLiteral("cdsTBFornecAux"),
                  QStringLiteral("select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from tbfornec order by NOME"))),
      cdsTCBOSEFIP(dataset(QStringLiteral("cdsTCBOSEFIP"), QStringLiteral("select * from TBCBOSEFIP"))),
      cdsTBCATEGORIA_TRAB(
          dataset(QStringLiteral("cdsTBCATEGORIA_TRAB"), QStringLiteral("select * from TBCATEGORIA_TRAB"))),
      cdsTBRecibo(dataset(QStringLiteral("cdsTBRecibo"), QStringLiteral("select * from tbrecibo"))),
      cdsTBFornecSel(dataset(QStringLiteral("cdsTBFornecSel"), QStringLiteral("select * from tbfornec")))
{
    cdsTBFornecSel.addCalculatedField(QStringLiteral("SELECIONADO"), db::FieldType::Boolean)
        .setLabel(QStringLiteral("Selecionado"))
        .setCheckBox();
    cdsTBFornecSel.addField(QStringLiteral("CPFCNPJ"), db::FieldType::String, 14).setLabel(QStringLiteral("CPF/CNPJ"));
    cdsTBFornecSel.addField(QStringLiteral("NOME"), db::FieldType::String, 80).setLabel(QStringLiteral("Nome"));
}

std::shared_ptr<TdmFornec> TdmFornec::criar()
{
    return db::sharedModule<TdmFornec>(DM().MDatabasePrincipal);
}

} // namespace tavrin

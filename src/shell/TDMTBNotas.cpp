/*
 * Groups the TBNOTAS dataset and an account-code query into one module over the year database.
 */
#include "shell/TDMTBNotas.h"

#include "shell/Bancos.h"

namespace tavrin {

TDMTBNotas::TDMTBNotas(db::Database& banco)
    : DataModule(QStringLiteral("DMTBNotas"), banco),
      cdsTBNotas(dataset(QStringLiteral("cdsTBNotas"), QStringLiteral("select * from TBNOTAS"))),
      sqlConsultarCodigoInt(
          query(QStringLiteral("sqlConsultarCodigoInt"), QStringLiteral("select codigo from tbPcontas")))
{}

// Keeps no static here, unlike DM(): hold the returned pointer while using the members.
std::shared_ptr<TDMTBNotas> TDMTBNotas::criar()
{
    return db::sharedModule<TDMTBNotas>(BancoAno());
}

} // namespace tavrin

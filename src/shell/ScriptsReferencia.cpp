#include "shell/ScriptsReferencia.h"

#include "core/Contexto.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Script.h"

#include <QCoreApplication>
#include <QFile>
#include <optional>

namespace tavrin {

QList<ScriptReferencia> ScriptsReferenciaDoAno(int ano)
{
    using enum FaseReferencia;
    // Each table holds the last edition the chain loads for the year: the
    // 2018 and 2019 loads run for every year, the later ones only for
    // their own exercise.
    const QString pcasp = ano >= 2019 && ano <= 2021 ? QStringLiteral("TBCONTABIL_PCASP_%1.sql").arg(ano)
                                                     : QStringLiteral("TBCONTABIL_PCASP_2018.sql");
    const QString receitaStn =
        ano == 2021 ? QStringLiteral("TBRECEITA_STN_2021.sql") : QStringLiteral("TBRECEITA_STN_2019.sql");
    const QString subelemento = ano == 2020 || ano == 2021 ? QStringLiteral("TBSUBELEMENTO_STN_%1.sql").arg(ano)
                                                           : QStringLiteral("TBSUBELEMENTO_STN_2019.sql");
    QString msc = QStringLiteral("TBTEMPLATE_MSC.sql");
    if (ano == 2019)
        msc = QStringLiteral("TBTEMPLATE_MSC_2019.sql");
    else if (ano == 2020)
        msc = QStringLiteral("TBTEMPLATE_MSC_2020_v2.sql");
    else if (ano == 2021)
        msc = QStringLiteral("TBTEMPLATE_MSC_2021.sql");
    return {
        {receitaStn, AntesDasChaves},
        {pcasp, AntesDasChaves},
        {subelemento, AntesDasChaves},
        {msc, AntesDasChaves},
        {QStringLiteral("tbLDO77.sql"), AntesDasChaves},
        {QStringLiteral("TBLDO_Metas_Anuais_2021.sql"), AntesDasChaves},
        {QStringLiteral("TBReceita_2022.sql"), AntesDasChaves},
        // The parent levels of the 2018-2021 revenue codes, from the STN
        // table above and those of that structure the table lacks: the
        // annexes head each code with them.
        {QStringLiteral("TBReceita_Niveis_V2.sql"), AntesDasChaves},
        {QStringLiteral("TBFONTE_2019.sql"), DepoisDosDados},
        {QStringLiteral("TBFonte_2022.sql"), DepoisDosDados},
        // The budget classification a first budget needs (functions,
        // subfunctions, expense natures): these tables carry no year, and
        // the codes the user already keeps stay as he has them.
        {QStringLiteral("TBFUNCAO.sql"), DepoisDosDados},
        {QStringLiteral("TBSUBFUNCAO.sql"), DepoisDosDados},
        {QStringLiteral("TBNDESP.sql"), DepoisDosDados},
        // The sub-elements of each element the commitments and the restos
        // a pagar name, only the pairs the year lacks.
        {QStringLiteral("TBSUBELEMENTO.sql"), DepoisDosDados},
        // The lists the chart of accounts and the liquidation choose from:
        // the PCASP groups of the entity's accounts and the kinds of fiscal
        // document, only those the year lacks.
        {QStringLiteral("TBGRUPOPCASP.sql"), DepoisDosDados},
        {QStringLiteral("TBTIPO_NF.sql"), DepoisDosDados},
        // The standard accounting-event rules, after the shipped ones and
        // the chart they point at: only the rules the year lacks.
        {QStringLiteral("TBEVENTO_CONTABIL_PADRAO.sql"), DepoisDosDados},
    };
}

QString PastaScriptsReferencia()
{
    const QString marca = QStringLiteral("TBCONTABIL_PCASP_2021.sql");
    if (QFile::exists(ctx().PastaPrograma + marca))
        return ctx().PastaPrograma;
    if (QCoreApplication::instance()) {
        const QString exe = comBarraFinal(QCoreApplication::applicationDirPath());
        if (QFile::exists(exe + marca))
            return exe;
    }
    return QStringLiteral(TAVRIN_SQL_DIR_DEFAULT "/referencia/");
}

namespace {

void carregar(db::Database& banco, int ano, std::optional<FaseReferencia> fase)
{
    const QString pasta = PastaScriptsReferencia();
    banco.atomically([&](db::Transaction& t) {
        for (const ScriptReferencia& s : ScriptsReferenciaDoAno(ano)) {
            if (fase && s.fase != *fase)
                continue;
            QFile f(pasta + s.arquivo);
            if (!f.open(QIODevice::ReadOnly))
                throw db::DbError(QStringLiteral("Arquivo não encontrado: %1").arg(f.fileName()));
            try {
                db::runScriptLines(banco, QString::fromUtf8(f.readAll()), t);
            } catch (const db::DbError& e) {
                throw db::DbError(s.arquivo + QStringLiteral(": ") + e.message(), e.sqlCode(), e.codes(),
                                  e.statement());
            }
        }
    });
}

} // namespace

void CarregarScriptsReferencia(db::Database& banco, int ano)
{
    carregar(banco, ano, std::nullopt);
}

void CarregarScriptsReferencia(db::Database& banco, int ano, FaseReferencia fase)
{
    carregar(banco, ano, fase);
}

} // namespace tavrin

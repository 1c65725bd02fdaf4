#include "statements/balanco/TdmSiai.h"

#include "db/Database.h"

#include <QDate>

namespace tavrin {

namespace {

QString selecaoBloco(const char* tipo)
{
    return QStringLiteral(
               "select VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, REFERENCIA1, REFERENCIA2, RELATORIO, "
               "TIPO, SEQUENCIA from TBREL_CONTABIL where RELATORIO = 1000 and TIPO = '%1' order by SEQUENCIA")
        .arg(QLatin1String(tipo));
}

void prepararBloco(db::Dataset& ds)
{
    ds.setUpdateTable(QStringLiteral("TBREL_CONTABIL"));
}

void formatarBloco(db::Dataset& ds)
{
    for (const char* c : {"VALOR01", "VALOR02", "VALOR03", "VALOR04", "VALOR05"})
        ds.field(QString::fromLatin1(c)).setFormat(QStringLiteral("#,##0.00"));
    for (const char* c : {"RELATORIO", "TIPO", "SEQUENCIA"})
        ds.field(QString::fromLatin1(c)).setVisible(false);
    // A row is found again by its block and month.
    for (int i = 0; i < ds.fieldCount(); ++i) {
        db::Field& f = ds.fieldAt(i);
        f.setInWhere(f.name == QLatin1String("RELATORIO") || f.name == QLatin1String("TIPO") ||
                     f.name == QLatin1String("SEQUENCIA"));
    }
}

constexpr auto kSqlContar = "select count(*) from TBREL_CONTABIL where RELATORIO = 1000";
constexpr auto kSqlInserir = R"(
insert into TBREL_CONTABIL (RELATORIO, TIPO, SEQUENCIA, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, REFERENCIA1, REFERENCIA2)
values (1000, :tipo, :sequencia, 0, 0, 0, 0, 0, :data, :data))";

bool criarLinhas(db::Database& banco)
{
    bool criadas = false;
    banco.atomically([&](db::Transaction& t) {
        // Touching the control row makes a second workstation creating the
        // rows at the same moment wait here, and then find them.
        banco.execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = ULTIMA_ATUALIZACAO"), {}, &t);
        if (banco.value(QString::fromLatin1(kSqlContar), {}, &t).asInt() > 0)
            return;
        for (const char* tipo : {"A", "B"})
            for (int s = 1; s <= 13; ++s)
                banco.execute(QString::fromLatin1(kSqlInserir),
                              {{"tipo", QString::fromLatin1(tipo)}, {"sequencia", s}, {"data", kDataRGPSPadrao}}, &t);
        criadas = true;
    });
    return criadas;
}

} // namespace

const QStringList& mesesRGPS()
{
    static const QStringList m{QStringLiteral("Janeiro"),    QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                               QStringLiteral("Abril"),      QStringLiteral("Maio"),      QStringLiteral("Junho"),
                               QStringLiteral("Julho"),      QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                               QStringLiteral("Outubro"),    QStringLiteral("Novembro"),  QStringLiteral("Dezembro"),
                               QStringLiteral("13° Salário")};
    return m;
}

std::optional<QString> recusaDataRGPS(const QString& texto, int sequencia, bool repasse)
{
    const QString t = texto.trimmed();
    if (t.size() == 10 && QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid())
        return std::nullopt;
    const QString linha = sequencia >= 1 && sequencia <= mesesRGPS().size() ? mesesRGPS()[sequencia - 1] : QString();
    return kMsgDataRGPSInvalida.arg(t, linha,
                                    repasse ? QStringLiteral("Data do Repasse") : QStringLiteral("Data do Vencimento"));
}

TdmSiai::TdmSiai(db::Database& banco)
    : DataModule(QStringLiteral("dmSiai"), banco),
      cdsBlocoA(dataset(QStringLiteral("cdsBlocoA"), selecaoBloco("A"))),
      cdsBlocoB(dataset(QStringLiteral("cdsBlocoB"), selecaoBloco("B")))
{
    prepararBloco(cdsBlocoA);
    prepararBloco(cdsBlocoB);
}

std::shared_ptr<TdmSiai> TdmSiai::criar(db::Database& banco)
{
    return db::sharedModule<TdmSiai>(banco);
}

void carregarContribuicoesRGPS(TdmSiai& dm)
{
    db::Database& banco = dm.database();
    if (banco.value(QString::fromLatin1(kSqlContar)).asInt() == 0) {
        // Two workstations creating at once: the one that waited finds the
        // rows; one whose wait ended in a conflict tries again and finds them.
        for (int tentativa = 0;; ++tentativa) {
            try {
                criarLinhas(banco);
                break;
            } catch (const std::exception&) {
                if (tentativa >= 2)
                    throw;
            }
        }
    }
    for (db::Dataset* ds : {&dm.cdsBlocoA, &dm.cdsBlocoB}) {
        ds->close();
        ds->open();
        formatarBloco(*ds);
        ds->first();
    }
}

void gravarContribuicoesRGPS(TdmSiai& dm)
{
    for (db::Dataset* ds : {&dm.cdsBlocoA, &dm.cdsBlocoB}) {
        if (!ds->active())
            continue;
        if (ds->state() == db::Dataset::State::Edit || ds->state() == db::Dataset::State::Insert)
            ds->post();
        if (ds->changeCount() > 0)
            ds->applyUpdates();
        ds->first();
    }
}

} // namespace tavrin

/*
 * Describes a registry window as data: table, list and search SQL, grid columns, entry fields and
 * one validity rule. The key column is set first, then a loop adds the twelve period columns to
 * grid and form alike, so both show the same captions in the same order.
 */
#include "planning/PercentuaisAplicacao.h"

#include "planning/TdmCadastroPPA_LOA.h"
#include "registries/Registry.h"

#include <QStringList>

namespace tavrin {

namespace {

QString coluna(int periodo)
{
    // Pads the period to two digits: 1 gives INDICE01 and 12 gives INDICE12.
    return QStringLiteral("INDICE%1").arg(periodo, 2, 10, QLatin1Char('0'));
}

} // namespace

QString rotuloPeriodoPercentual(int periodo)
{
    static const QStringList rotulos{
        QStringLiteral("1º Período"),  QStringLiteral("2º Período"),  QStringLiteral("3º Período"),
        QStringLiteral("4º Período"),  QStringLiteral("5º Período"),  QStringLiteral("6º Período"),
        QStringLiteral("7º Período"),  QStringLiteral("8º Período"),  QStringLiteral("9º Período"),
        QStringLiteral("10º Período"), QStringLiteral("11º Período"), QStringLiteral("12º Período")};
    // The list counts from zero; a period outside 1 to 12 gives an empty caption instead of
    // failing.
    return rotulos.value(periodo - 1);
}

RegistryDef registroPercentuais()
{
    RegistryDef d;
    d.classe = QStringLiteral("TFrmPercentuais");
    d.caption = kCaptionPercentuais;
    d.abaLista = QStringLiteral("Percentuais");
    d.tabela = QStringLiteral("TBPERCENTUAIS");
    d.dataset = QStringLiteral("cdsTBPercentuais");
    d.modulo = [] { return std::shared_ptr<db::DataModule>(TdmCadastroPPA_LOA::criar()); };
    // A reference of up to five characters is the row's key; it is also what
    // the list is searched and ordered by.
    d.codigo = QStringLiteral("TIPO");
    d.descricao = QStringLiteral("TIPO");
    d.larguraCodigo = 5;
    d.buscaQualquerTamanho = true;
    d.sqlLista = QStringLiteral("select * from TBPERCENTUAIS order by TIPO");
    d.sqlBusca = QStringLiteral("select * from TBPERCENTUAIS where TIPO starting with :texto order by TIPO");
    d.grade = {{QStringLiteral("TIPO"), QStringLiteral("Referência"), {}}};
    d.campos = {campoRegistro(QStringLiteral("TIPO"), QStringLiteral("Referência*"), Entrada::Maiuscula, 5)};
    // Must run after the TIPO entries are assigned, since assigning grade or campos later would
    // drop the periods.
    for (int p = 1; p <= 12; ++p) {
        d.grade.push_back({coluna(p), rotuloPeriodoPercentual(p), QStringLiteral("#,##0.00")});
        d.campos.push_back(campoRegistro(coluna(p), rotuloPeriodoPercentual(p), Entrada::Dinheiro));
    }
    // A reference made only of blanks counts as empty.
    d.valido = [](Registry& r) { return !r.texto(QStringLiteral("TIPO")).trimmed().isEmpty(); };
    return d;
}

} // namespace tavrin

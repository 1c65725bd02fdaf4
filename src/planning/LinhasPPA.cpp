/*
 * Sums the plan's expense rows into the groups one PPA annex needs and adds the registry
 * descriptions. The registries are loaded into hashes first, then one pass over DESPESA works out
 * a code and a grouping key for each row and adds its four yearly values to the matching group. A
 * second pass over the sorted groups cuts codes back out of the composed ones where needed, looks
 * up their descriptions and emits the finished rows. The cutting depends on the fixed widths used
 * when the codes were composed, so both passes must change together.
 */
#include "planning/LinhasPPA.h"

#include "core/Currency.h"
#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Query.h"

#include <array>
#include <map>
#include <optional>

namespace tavrin {

namespace {

// ORGAO comes last in the order, so within one function, subfunction, programme and action the
// lowest organ is read first. Report '006' relies on this to name its groups.
const QString kSqlDespesa = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, VL_ANO_01, VL_ANO_02, VL_ANO_03, VL_ANO_04
  from DESPESA
 order by FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, ORGAO)");
const QString kSqlAcoes = QStringLiteral(R"(select CODIGO, TIPO, DESCR from TBACAO)");
const QString kSqlProgramas = QStringLiteral(R"(select CODIGO, MACROOBJETIVO, DESCR from TBPROGRAMA)");
const QString kSqlMacroobjetivos = QStringLiteral(R"(select CODIGO, DESCRICAO from TBMACROOBJETIVO)");
const QString kSqlFuncoesPPA = QStringLiteral(R"(select CODIGO, DESCR from TBFUNCAO)");
const QString kSqlSubfuncoes = QStringLiteral(R"(select CODIGO, DESCR from TBSUBFUNCAO)");

// The type is filled only for actions and the macro-objective only for programmes; other
// registries leave them empty.
struct Registro {
    QString tipo, descr;
    std::optional<std::int64_t> macro;
};

QHash<QString, Registro> lerRegistro(db::Database& banco, const QString& sql)
{
    QHash<QString, Registro> out;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    // The action and programme queries both return three columns, so the column count cannot tell
    // them apart and the SQL text itself is compared.
    const bool comMacro = sql == kSqlProgramas;
    for (; !q.eof(); q.next()) {
        Registro r;
        if (comMacro) {
            // A null stays an absent value rather than becoming zero, and codigoMacroobjetivoPPA
            // turns it into the all-zero code.
            if (!q.field(1).isNull())
                r.macro = q.field(1).asInteger();
            r.descr = q.field(2).asString().trimmed();
        } else if (q.columns().size() == 3) {
            r.tipo = q.field(1).asString().trimmed();
            r.descr = q.field(2).asString().trimmed();
        } else {
            r.descr = q.field(1).asString().trimmed();
        }
        out.insert(q.field(0).asString().trimmed(), r);
    }
    return out;
}

// The action type of the by-action annex: 'P' projeto, 'A' atividade, 'E' operação especial.
QString tipoAcao(const QString& tipo)
{
    if (tipo == QLatin1String("P"))
        return QStringLiteral("1");
    if (tipo == QLatin1String("A"))
        return QStringLiteral("2");
    if (tipo == QLatin1String("E"))
        return QStringLiteral("3");
    // Another type, or an action missing from the registry, leaves the type blank.
    return {};
}

struct Linha {
    QString codigo, orgao, funcao, subfuncao, programa, acao;
    std::array<Currency, 4> valores;
};

} // namespace

QString codigoMacroobjetivoPPA(const std::optional<std::int64_t>& macroobjetivo)
{
    if (!macroobjetivo)
        return QStringLiteral("0000000000");
    // Macro-objective 12 gives "000012" and then "0000120000", ten characters like the code for an
    // absent one.
    return CompletarZeros(*macroobjetivo, 6) + QStringLiteral("0000");
}

std::shared_ptr<report::MemoryRowSource> PrepararDespesaPPA(db::Database& banco, const QString& rel)
{
    auto linhas = std::make_shared<report::MemoryRowSource>(QStringList{
        "REL", "CODIGO", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "VALOR1PPA", "VALOR2PPA", "VALOR3PPA",
        "VALOR4PPA", "DESCR_ACAO", "DESCR_FUNCAO", "DESCR_SUBFUNCAO", "DESCR_PROGRAMA", "DESCR_MACRO"});
    const QStringList conhecidos{kRelDespesaAcaoPPA,     kRelProgramasMacroobjetivoPPA, kRelMacroobjetivosPPA,
                                 kRelFuncaoSubfuncaoPPA, kRelFuncionalProgramaticaPPA,  kRelFuncaoPPA};
    // Leaves before any query, so the caller still gets a source with its columns but no rows.
    if (!conhecidos.contains(rel))
        return linhas;

    const auto acoes = lerRegistro(banco, kSqlAcoes);
    const auto programas = lerRegistro(banco, kSqlProgramas);
    const auto funcoes = lerRegistro(banco, kSqlFuncoesPPA);
    const auto subfuncoes = lerRegistro(banco, kSqlSubfuncoes);
    QHash<QString, Registro> macros;
    {
        // The key passes through an integer, so it carries no padding: code 12 is stored as "12",
        // the form the lookup at the end rebuilds.
        db::Query q(banco);
        q.setSql(kSqlMacroobjetivos);
        q.open();
        for (; !q.eof(); q.next())
            macros.insert(QString::number(q.field(0).asInteger()), {{}, q.field(1).asString().trimmed(), {}});
    }

    // The map key is the annex's grouping key, which is also its print order.
    std::map<QString, Linha> grupos;
    db::Query q(banco);
    q.setSql(kSqlDespesa);
    q.open();
    for (; !q.eof(); q.next()) {
        Linha d;
        d.orgao = q.field(0).asString().trimmed();
        d.funcao = q.field(1).asString().trimmed();
        d.subfuncao = q.field(2).asString().trimmed();
        d.programa = q.field(3).asString().trimmed();
        d.acao = q.field(4).asString().trimmed();
        for (int a = 0; a < 4; ++a)
            d.valores[size_t(a)] = q.field(5 + a).asCurrency();

        const auto programa = programas.constFind(d.programa);
        // An unregistered programme and one without a macro-objective end up under the same
        // all-zero code.
        const QString macro = codigoMacroobjetivoPPA(programa == programas.constEnd() ? std::nullopt : programa->macro);
        Linha nova;
        QString chave;
        if (rel == kRelDespesaAcaoPPA) {
            // Action "2001" becomes "2001000000". The ACAO column receives the type digit here, so
            // the action itself is later recovered from the first four characters of the code.
            nova.codigo = d.acao + QStringLiteral("000000");
            nova.acao = tipoAcao(acoes.value(d.acao).tipo);
            chave = nova.codigo;
        } else if (rel == kRelProgramasMacroobjetivoPPA) {
            nova.codigo = macro;
            nova.acao = d.acao;
            // The action is part of the key, so one macro-objective yields a row per action
            // although the code repeats.
            chave = macro + QLatin1Char('|') + d.acao;
        } else if (rel == kRelMacroobjetivosPPA) {
            nova.codigo = chave = macro;
        } else if (rel == kRelFuncaoPPA) {
            nova.codigo = chave = d.funcao + QStringLiteral("00000000");
        } else if (rel == kRelFuncaoSubfuncaoPPA) {
            // Function "04" with subfunction "122" gives "0412200000".
            nova.codigo = chave = d.funcao + d.subfuncao + QStringLiteral("00000");
            nova.funcao = d.funcao;
            nova.subfuncao = d.subfuncao;
        } else { // '006': the organ of the first row of the group names it
            nova = d;
            nova.codigo = d.orgao;
            // The copy brought the row's own values with it; without this reset the first row of
            // each group would be counted twice by the sum below.
            nova.valores = {};
            chave =
                d.funcao + QLatin1Char('|') + d.subfuncao + QLatin1Char('|') + d.programa + QLatin1Char('|') + d.acao;
        }
        // An existing group is left as its first row made it, and the values are added in both
        // cases.
        auto [it, novo] = grupos.try_emplace(chave, nova);
        for (size_t a = 0; a < 4; ++a)
            it->second.valores[a] += d.valores[a];
    }

    const auto descricao = [](const QHash<QString, Registro>& registro, const QString& codigo) {
        // A missing code gives null, which differs from a registered code whose description is
        // blank.
        const auto it = registro.constFind(codigo);
        return it == registro.constEnd() ? db::Value() : db::Value(it->descr);
    };
    for (const auto& [chave, l] : grupos) {
        const QString acao = rel == kRelDespesaAcaoPPA ? l.codigo.left(4) : l.acao;
        // For '007' the function column is blank, so the function is cut from the code:
        // "0400000000" gives "04".
        const QString funcao = l.funcao.isEmpty() ? l.codigo.left(2) : l.funcao;
        const QString subfuncao = l.subfuncao.isEmpty() ? l.codigo.mid(2, 3) : l.subfuncao;
        // The values must follow the column list given to the row source at the top, with the four
        // sums next and the five descriptions last.
        std::vector<db::Value> linha{rel, l.codigo, l.orgao, l.funcao, l.subfuncao, l.programa, l.acao};
        for (const Currency& v : l.valores)
            linha.emplace_back(v);
        linha.push_back(descricao(acoes, acao));
        linha.push_back(descricao(funcoes, funcao));
        linha.push_back(descricao(subfuncoes, subfuncao));
        linha.push_back(descricao(programas, l.programa));
        // Undoes the padding to match the keys of macros: "0000120000" gives "000012", then 12,
        // then "12".
        linha.push_back(descricao(macros, QString::number(l.codigo.left(6).toLongLong())));
        linhas->addRow(std::move(linha));
    }
    return linhas;
}

} // namespace tavrin

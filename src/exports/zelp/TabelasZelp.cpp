/*
 * Reads the nine planning tables from the year database and turns them into rows ready to insert,
 * held in memory; nothing is written to either database here. lerTabelasZelp calls one reader per
 * table, and the readers put their values through MontagemZelp, which fills a row from left to
 * right and notes what would be refused instead of stopping. Six readers pass a column list and a
 * query to direta; programas, acoes and loaDespesa set their columns by hand because they
 * substitute or derive values. The order of the setter calls must therefore match the order of the
 * declared columns.
 */
#include "exports/zelp/TabelasZelp.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

namespace {

const QString kSqlAnoLoa = QStringLiteral("select first 1 ANOLOA from TBNOTAS");

// The ZELP's decimal(5,2) indices.
const Currency kMaiorIndiceZelp = Currency::fromCents(99999);

// How a ZELP column takes its source value.
enum class ComoZelp { Valor, Texto, Inteiro, Indice };

// A column of the ZELP: its name, its width when it is text (0: not text)
// and, in a table read column for column, how it takes the source's value.
struct ColunaZelp {
    // Plain ASCII, since it is decoded with fromLatin1 and goes unquoted into the insert
    // statement.
    const char* nome;
    // Compared with QString::size(), so it counts UTF-16 units, not bytes.
    int largura = 0;
    // Read by declarado alone; tables that call the setters themselves leave it at Valor.
    ComoZelp como = ComoZelp::Valor;
};

// Builds one table's rows: each source row becomes a ZELP row whose values
// are checked as they are set.
class MontagemZelp {
public:
    // Keeps a reference to t, so t must outlive this object, and appends the column names to it,
    // so t must arrive with an empty colunas.
    MontagemZelp(TabelaZelp& t, std::vector<ColunaZelp> colunas) : t_(t), colunas_(std::move(colunas))
    {
        for (const ColunaZelp& c : colunas_)
            t_.colunas << QString::fromLatin1(c.nome);
    }
    // The key is kept just to name the row in problem lines. A column that the reader skips keeps
    // its default value and is not reported, so a reader has to set them all before starting the
    // next row.
    void novaLinha(const QString& chave)
    {
        chave_ = chave;
        t_.linhas.emplace_back(colunas_.size());
        preenchidas_ = 0;
    }
    // The next column's value, in the order declared.
    void valor(const db::Value& v)
    {
        // at() throws std::out_of_range when a reader sets more values than there are declared
        // columns, before the row is written past its end.
        const ColunaZelp& c = colunas_.at(preenchidas_);
        // There are no optional columns: a null in whichever column is a problem, so a reader that
        // wants a default must substitute it before calling.
        if (v.isNull())
            problema(QString::fromLatin1(c.nome) + QStringLiteral(" vazio (obrigatório no ZELP)"));
        else if (c.largura > 0 && v.asString().size() > c.largura)
            problema(QStringLiteral("%1 com %2 caracteres (o ZELP aceita %3)")
                         .arg(QString::fromLatin1(c.nome))
                         .arg(v.asString().size())
                         .arg(c.largura));
        // The value is stored even after a problem, so the position moves on and the remaining
        // columns of the row are still checked in their own places.
        t_.linhas.back()[preenchidas_++] = v;
    }
    // A text that the ZELP keeps as a whole number; empty is a null.
    void inteiro(const db::Value& v)
    {
        // Codes are read in base 10 whatever their leading zeros: "0012" becomes 12. Two tables
        // that pass the same code through here therefore end up with the same number.
        const QString s = v.asString().trimmed();
        if (s.isEmpty()) {
            valor(db::Value());
            return;
        }
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        if (!ok) {
            // The two-argument arg() replaces both marks in one pass, so a "%1" inside the source
            // text is not taken for a mark.
            problema(QStringLiteral("%1 não é um número inteiro: '%2'")
                         .arg(QString::fromLatin1(colunas_.at(preenchidas_).nome), s));
            // Written directly and not through valor, which would add a second line, "vazio", for
            // the same column.
            t_.linhas.back()[preenchidas_++] = db::Value();
            return;
        }
        valor(db::Value(n));
    }
    void texto(const db::Value& v)
    {
        // Fixed-length columns come padded; the ZELP keeps the text.
        valor(v.isNull() ? v : db::Value(rightTrimmed(v.asString())));
    }
    void indice(const db::Value& v)
    {
        // The absolute value is compared, so 999,99 and -999,99 pass while 1000,00 and -1000,00
        // are reported. A null skips this test and is reported by valor.
        if (!v.isNull() && v.asCurrency().abs() > kMaiorIndiceZelp) {
            problema(QStringLiteral("%1 %2 passa de 999,99")
                         .arg(QString::fromLatin1(colunas_.at(preenchidas_).nome), v.asCurrency().format()));
            t_.linhas.back()[preenchidas_++] = v;
            return;
        }
        valor(v);
    }
    // The next column's value, taken as its declaration says.
    void declarado(const db::Value& v)
    {
        // Each branch ends in exactly one step of preenchidas_, which keeps direta's loop over the
        // columns aligned with the row.
        switch (colunas_.at(preenchidas_).como) {
        case ComoZelp::Texto:
            return texto(v);
        case ComoZelp::Inteiro:
            return inteiro(v);
        case ComoZelp::Indice:
            return indice(v);
        case ComoZelp::Valor:
            return valor(v);
        }
    }
    void aviso(const QString& linha) { t_.avisos << linha; }

    // Removes U+0020 at the end only: "  AB  " becomes "  AB", and a text of blanks becomes empty.
    // Widths are thus measured without the padding of fixed-length columns.
    static QString rightTrimmed(const QString& s)
    {
        qsizetype n = s.size();
        while (n > 0 && s.at(n - 1) == u' ')
            --n;
        return s.left(n);
    }

private:
    void problema(const QString& texto) { t_.problemas << QStringLiteral("# %1: %2 - %3").arg(t_.nome, chave_, texto); }

    TabelaZelp& t_;
    std::vector<ColunaZelp> colunas_;
    QString chave_;
    // Index of the next column to set in the last row; each setter moves it by one and novaLinha
    // puts it back to zero.
    std::size_t preenchidas_ = 0;
};

// Returns the query already open, so callers test eof() before reading and call next() only after
// a row is done.
db::Query abrir(db::Database& ano, const QString& sql, const db::Params& p = {})
{
    db::Query q(ano);
    q.setSql(sql);
    q.bind(p);
    q.open();
    return q;
}

// The title and name carry accents and are decoded as UTF-8; the table name is ASCII.
TabelaZelp tabela(const char* titulo, const char* nome, const char* zelp, bool identidade)
{
    TabelaZelp t;
    t.titulo = QString::fromUtf8(titulo);
    t.nome = QString::fromUtf8(nome);
    t.tabela = QString::fromLatin1(zelp);
    t.identidade = identidade;
    return t;
}

// A table whose columns are the query's, in order, each taken as declared;
// the first is the key the problems name.
TabelaZelp direta(db::Database& ano, TabelaZelp t, const std::vector<ColunaZelp>& colunas, const QString& sql)
{
    // t is this function's own copy, filled by m through its reference and then returned.
    MontagemZelp m(t, colunas);
    for (auto q = abrir(ano, sql); !q.eof(); q.next()) {
        m.novaLinha(MontagemZelp::rightTrimmed(q.field(0).asString()));
        // Fields are matched by position, not by name: the select list must have the same columns,
        // in the same order, as colunas.
        for (std::size_t i = 0; i < colunas.size(); ++i)
            m.declarado(q.field(static_cast<int>(i)));
    }
    return t;
}

using enum ComoZelp;

TabelaZelp eixos(db::Database& ano)
{
    return direta(ano, tabela("Eixo Integração", "Eixo Integração", "EixoIntegracao", true),
                  {{"idEixo"}, {"descricao", 80, Texto}, {"objetivo", 255, Texto}},
                  QStringLiteral("select CODIGO, DESCRICAO, OBJETIVO from TBEIXO_INTEGRACAO order by CODIGO"));
}

// A null EIXO_INTEGRACAO is a problem here; it gets no substitute, unlike the null MACROOBJETIVO
// in programas.
TabelaZelp macroObjetivos(db::Database& ano)
{
    return direta(ano, tabela("Macro Objetivos", "Macro Objetivos", "MacroObjetivo", true),
                  {{"idMacro"}, {"descricao", 255, Texto}, {"eixoIntegracao"}},
                  QStringLiteral("select CODIGO, DESCRICAO, EIXO_INTEGRACAO from TBMACROOBJETIVO order by CODIGO"));
}

// PROGRAMA goes through inteiro just as the programme's own CODIGO does in programas, so "0012" is
// 12 on both sides and the reference still matches.
TabelaZelp objetivos(db::Database& ano)
{
    return direta(ano, tabela("Objetivo dos Programas", "Objetivo dos Programas", "ObjetivoPrograma", true),
                  {{"idObjetivo"}, {"descricao", 150, Texto}, {"programa", 0, Inteiro}},
                  QStringLiteral("select CODIGO, DESCRICAO, PROGRAMA from TBOBJETIVO_PROGRAMA order by CODIGO"));
}

TabelaZelp indicadores(db::Database& ano)
{
    return direta(ano, tabela("Indicadores dos Programas", "Indicadores dos Programas", "IndicadorPrograma", true),
                  {{"idIndicador"},
                   {"descricao", 150, Texto},
                   {"programa", 0, Inteiro},
                   {"undMedida", 50, Texto},
                   {"indiceApuracao", 0, Indice},
                   {"indiceDesejado", 0, Indice},
                   {"dataApuracao"}},
                  QStringLiteral("select CODIGO, DESCRICAO, PROGRAMA, UND_MEDIDA, INDICE_APURACAO, INDICE_DESEJADO, "
                                 "DATA from TBINDICADORES_PROGRAMA order by CODIGO"));
}

// The code stays text, leading zeros included, with the same width of 10 that loaDespesa gives
// nDesp.
TabelaZelp naturezas(db::Database& ano)
{
    return direta(ano, tabela("Natureza da Despesa", "Natureza da Despesa", "NaturezaDespesa", false),
                  {{"codigo", 10, Texto}, {"descricao", 255, Texto}},
                  QStringLiteral("select CODIGO, DESCR from TBNDESP order by CODIGO"));
}

// cpfResp takes the 11 digits alone: a CPF stored with its punctuation has 14 characters and is
// reported.
TabelaZelp unidades(db::Database& ano)
{
    // Every unit belongs to the one body of the ZELP database (ente 1).
    return direta(ano, tabela("Unidade Orçamentária", "Unidade Orçamentária", "UndOrcamentaria", false),
                  {{"codigo", 0, Inteiro},
                   {"descricao", 50, Texto},
                   {"responsavel", 60, Texto},
                   {"cpfResp", 11, Texto},
                   {"tpAto", 0, Inteiro},
                   {"tpNaturezaJuridica", 0, Inteiro},
                   {"ordenador", 1, Texto},
                   {"ente"}},
                  QStringLiteral("select CODIGO, DESCR, RESPONSAVEL, CPF, TIPOATO, PODER, ORDENADOR, 1 "
                                 "from TBORGAO order by CODIGO"));
}

TabelaZelp programas(db::Database& ano)
{
    TabelaZelp t = tabela("Programa", "Programas", "Programa", false);
    MontagemZelp m(t,
                   {{"codigo"}, {"descricao", 150}, {"tipo"}, {"objMilenio"}, {"publicoAlvo", 70}, {"macroObjetivo"}});
    for (auto q = abrir(ano, QStringLiteral("select CODIGO, DESCR, TIPO, OBJMILENIO, PUB_ALVO, MACROOBJETIVO "
                                            "from TBPROGRAMA order by CODIGO"));
         !q.eof(); q.next()) {
        const QString codigo = MontagemZelp::rightTrimmed(q.field(0).asString());
        // The log names the programme as a number: 0012 is "12".
        bool numero = false;
        // For a code that is not a number this yields "0", so emLog falls back to the code itself;
        // inteiro below then reports the row.
        const QString nomeLog = QString::number(codigo.toLongLong(&numero));
        const QString emLog = numero ? nomeLog : codigo;
        m.novaLinha(codigo);
        m.inteiro(q.field(0));
        m.texto(q.field(1));
        m.valor(q.field(2));
        m.valor(q.field(3));
        // A blank audience is replaced before it reaches the null check, so it leaves a notice and
        // not a problem.
        if (q.field(4).asString().trimmed().isEmpty()) {
            m.aviso(QStringLiteral("# Programa: ") + emLog + QStringLiteral(" está com o Público Alvo NULO!"));
            m.valor(QStringLiteral("MUNÍCIPES"));
        } else {
            m.texto(q.field(4));
        }
        if (q.field(5).isNull()) {
            m.aviso(QStringLiteral("# Programa: ") + emLog + QStringLiteral(" está com MacroObjetivo NULO!"));
            m.valor(1);
        } else {
            m.valor(q.field(5));
        }
    }
    return t;
}

TabelaZelp acoes(db::Database& ano)
{
    TabelaZelp t = tabela("Ação", "Ação", "Acao", false);
    MontagemZelp m(t,
                   {{"codigo"}, {"descricao", 150}, {"undMedida", 50}, {"tipo"}, {"produto"}, {"descDetalhada", 150}});
    for (auto q = abrir(ano, QStringLiteral("select CODIGO, DESCR, MEDIDA, TIPO, PRODUTO, DESCRICAOMETA "
                                            "from TBACAO order by CODIGO"));
         !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString(); // as stored, zeros included
        m.novaLinha(codigo);
        m.inteiro(q.field(0));
        m.texto(q.field(1));
        m.texto(q.field(2));
        // The comparison is case-sensitive after trimming: "P " counts as a project, while "p"
        // gives a null and so a "vazio" line.
        const QString tipo = q.field(3).asString().trimmed();
        // Projects, activities and special operations; any other letter
        // leaves the required column empty.
        m.valor(tipo == u"P" ? db::Value(1) : tipo == u"A" ? db::Value(2) : tipo == u"E" ? db::Value(0) : db::Value());
        bool produto = false;
        // Null, blank or non-numeric text is replaced by 3 with a notice; a text that is a number
        // goes as it is, with no range test.
        const int numero = q.field(4).asString().trimmed().toInt(&produto);
        if (!produto) {
            m.aviso(QStringLiteral("# Ação: ") + codigo + QStringLiteral(" está com o Produto Inválido!"));
            m.valor(3);
        } else {
            m.valor(numero);
        }
        if (q.field(5).asString().trimmed().isEmpty()) {
            m.aviso(QStringLiteral("# Ação: ") + codigo + QStringLiteral(" está com o a descrição da Meta Inválida!"));
            m.valor(QStringLiteral("SEM DESCRIÇÃO"));
        } else {
            m.texto(q.field(5));
        }
    }
    return t;
}

TabelaZelp loaDespesa(db::Database& ano)
{
    TabelaZelp t = tabela("LOA Despesa", "LOA Despesa", "LOADespesa", true);
    MontagemZelp m(t, {{"idLOA"},
                       {"undOrcamentaria"},
                       {"funcao"},
                       {"subFuncao"},
                       {"programa"},
                       {"acao"},
                       {"nDesp", 10},
                       {"fonte", 10},
                       {"ano", 4},
                       {"valor"},
                       {"tipoFS", 1}});
    // Only the expense rows of this one budget year are loaded.
    const QString anoLoa = ano.value(kSqlAnoLoa).asString();
    // The key is not read from the source but counted from 1 in the order of the query, so
    // changing the order by renumbers the rows.
    int idLoa = 0;
    for (auto q = abrir(ano,
                        QStringLiteral("select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ANOLOA, "
                                       "VL_PROPOSTA, FS from TBLOADESPESAS where ANOLOA = :ano "
                                       "order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE"),
                        {{"ano", anoLoa}});
         !q.eof(); q.next()) {
        // The problem lines name a row by its first seven fields, ORGAO to FONTE, joined with
        // dots, because idLOA means nothing in the source.
        QStringList chave;
        for (int i = 0; i < 7; ++i)
            chave << MontagemZelp::rightTrimmed(q.field(i).asString());
        m.novaLinha(chave.join(u'.'));
        m.valor(++idLoa);
        // Since idLOA comes first and is not in the query, query field i fills ZELP column i + 1.
        // The five codes are sent as numbers, like the keys in unidades, programas and acoes.
        for (int i = 0; i < 5; ++i)
            m.inteiro(q.field(i));
        m.texto(q.field(5));
        m.texto(q.field(6));
        m.texto(q.field(7));
        m.valor(q.field(8));
        m.texto(q.field(9));
    }
    return t;
}

} // namespace

QString TabelaZelp::insercao() const
{
    // One mark per column, in the order of colunas, which is also the order of the values in
    // linhas: the expense natures give "insert into NaturezaDespesa (codigo, descricao) values (?,
    // ?)".
    QStringList marcas;
    for (qsizetype i = 0; i < colunas.size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(tabela, colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
}

std::vector<TabelaZelp> lerTabelasZelp(db::Database& ano)
{
    // Tables come before those that carry their keys: macro objectives before programmes,
    // programmes before their objectives and indicators, and the budget expense last, as it holds
    // unit, programme, action and nature codes. A new table must keep this rule, since the deletes
    // follow the same list backwards.
    std::vector<TabelaZelp> t;
    t.push_back(eixos(ano));
    t.push_back(macroObjetivos(ano));
    t.push_back(programas(ano));
    t.push_back(objetivos(ano));
    t.push_back(indicadores(ano));
    t.push_back(naturezas(ano));
    t.push_back(acoes(ano));
    t.push_back(unidades(ano));
    t.push_back(loaDespesa(ano));
    return t;
}

} // namespace tavrin

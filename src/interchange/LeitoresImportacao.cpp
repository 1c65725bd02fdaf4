#include "interchange/LeitoresImportacao.h"

#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/Incorporacao.h"
#include "registries/CadastrarReceitaInexistente.h"
#include "treasury/LancamentoCaixa.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <QSet>

#include <map>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

// A field or a file the reader cannot take: the reader's catch-all line.
struct FalhaLeituraImportacao : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One row as it is stored: column and value, in the file's field order.
using LinhaImportada = db::Params;

// One line of a file: its fields and its number in the file (1 for the first).
struct LinhaArquivo {
    QStringList campos;
    int numero = 0;
};

// The dates that place a movement in its exercise: a commitment, a
// liquidation, a cash row... dated in another year is refused.
bool dataDoExercicio(QStringView arquivo, QStringView coluna)
{
    static const QSet<QString> datas = {
        u"DECRETO.DATA"_s,    u"REMANEJAMENTO.DATA"_s,       u"EMPENHO.DATA"_s,      u"ESTORNOEMP.DATA"_s,
        u"LIQUIDACAO.DATA"_s, u"ESTORNOLIQUIDACAO.DATA"_s,   u"LIQUIDACAORP.DATA"_s, u"CANCELRESTOS.DATA"_s,
        u"CAIXA.DATAMOV"_s,   u"CONCILIACAO.DTCONCILIACAO"_s};
    return datas.contains(arquivo.toString() + u'.' + coluna.toString());
}

db::Value valorImportado(const LinhaImportada& linha, QStringView coluna)
{
    for (const auto& [nome, valor] : linha)
        if (nome == coluna)
            return valor;
    return db::Value::null();
}

QString textoImportado(const LinhaImportada& linha, QStringView coluna)
{
    return valorImportado(linha, coluna).asString();
}

void definirImportado(LinhaImportada& linha, const QString& coluna, const db::Value& valor)
{
    for (auto& [nome, v] : linha)
        if (nome == coluna) {
            v = valor;
            return;
        }
    linha.emplace_back(coluna, valor);
}

enum class Guarda {
    Testado,   // key looked up first; a repeated key is logged and skipped
    Imediato,  // a refused row is logged and skipped
    Adiado,    // a refused row is logged and fails the reader
    Existente, // a key already there is skipped silently; a refused row is logged
    Parcial,   // a refused row is logged and skipped, the others stay, the reader answers false
};

struct RegraArquivo {
    const char16_t* arquivo = nullptr; // the TABLE word
    const char16_t* tabela = nullptr;  // the table of the year database
    Guarda guarda = Guarda::Imediato;
    QStringList nulos = {};    // columns stored null when their field is empty
    QStringList chave = {};    // the key looked up; empty: the table's own (chaveTabelaImportada)
    QString renumerado = {};   // the column that takes the highest code plus 1
    QStringList casarPor = {}; // a row with this key is overwritten (update or insert)
    // The refusal line; none when null.
    std::function<QString(const LinhaImportada&)> recusa = {};
    // Changes a row before it is stored (its index in the file given).
    std::function<void(LinhaImportada&, int)> ajustar = {};
    // Runs after the row's insert, under the row's savepoint; false refuses the row.
    std::function<bool(const LinhaImportada&)> depois = {};
    // A key already there is logged and skipped without failing the reader.
    bool descartarExistente = false;
    // The file carries the whole table: a row whose key is there is updated
    // (the columns the file lacks keep their values), a new key inserted, a
    // key repeated in the file refused, and the rows whose key the file
    // does not bring deleted at the end.
    bool tabelaInteira = false;
    // With tabelaInteira, the rows the file carries whole (a condition on the
    // table, with its parameters); empty: all of them. Only these are
    // deleted at the end, and a key of a row outside them is refused.
    QString escopo = {};
    db::Params escopoParametros = {};
};

class LeituraImportacao {
public:
    LeituraImportacao(db::Database& banco, db::Transaction& t, const ParametrosLeitura& p,
                      const std::function<void(const QString&)>& linha)
        : banco_(banco), t_(t), p_(p), log_(linha)
    {}

    db::Database& banco() { return banco_; }
    db::Transaction& transacao() { return t_; }
    const ParametrosLeitura& parametros() const { return p_; }
    void log(const QString& l) const { log_(l); }
    bool consolidacao() const { return p_.modo == ModoImportacao::Consolidacao; }
    bool digitadas() const { return p_.modo == ModoImportacao::Digitadas; }
    // A file stored whole refused a row: the whole run goes back.
    void marcarDesfazer() { desfazer_ = true; }
    bool desfazer() const { return desfazer_; }

    // The fields of every line of the file, in order, with the line's
    // number in the file. A missing file fails the reader. From here on
    // the reader stands in this file (onde()).
    std::vector<LinhaArquivo> camposArquivo(QStringView tabela)
    {
        const OpcoesImportacao& o = p_.opcoes;
        posicionar(nomeArquivoIntercambio(o.unidadeGestora, tabela, o.competencia), 0);
        QByteArray bytes;
        try {
            bytes = bytesArquivoImportacao(QDir(o.pasta).filePath(arquivo_));
        } catch (const std::runtime_error& e) {
            throw FalhaLeituraImportacao(e.what());
        }
        const TabelaIntercambio& t = tabelaIntercambio(tabela);
        std::vector<LinhaArquivo> linhas;
        int numero = 0;
        for (QByteArray linha : bytes.split('\n')) {
            ++numero;
            if (linha.endsWith('\r'))
                linha.chop(1);
            if (linha.isEmpty())
                continue;
            posicionar(arquivo_, numero);
            try {
                linhas.push_back({lerLinhaIntercambio(t, textoWindows1252(linha)), numero});
            } catch (const std::runtime_error& e) {
                throw FalhaLeituraImportacao(e.what());
            }
        }
        posicionar(arquivo_, 0);
        return linhas;
    }

    // The file and line the reader stands on, for the log line under a
    // refusal or a fault.
    void posicionar(const QString& arquivo, int linha)
    {
        arquivo_ = arquivo;
        linha_ = linha;
    }
    QString onde(const QString& motivo) const { return linhaMotivoImportacao(arquivo_, linha_, motivo); }
    void naLinha(int numero) { linha_ = numero; }
    bool posicionado() const { return !arquivo_.isEmpty(); }
    // Why the database refused the last row it refused, in its own words.
    const QString& ultimaRecusa() const { return ultimaRecusa_; }

    // The line's values by the columns' types: text as it stands, an empty
    // field null where the column takes one; a number, a date (dd/MM/yyyy),
    // an amount that cannot be read or a movement dated outside its
    // exercise fails the reader.
    LinhaImportada converter(QStringView arquivo, const QString& tabela, const QStringList& campos,
                             const QStringList& nulos)
    {
        const TabelaIntercambio& t = tabelaIntercambio(arquivo);
        const auto& tipos = tiposColunas(tabela);
        LinhaImportada linha;
        linha.reserve(campos.size());
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const QString nome = QString::fromLatin1(t.campos[static_cast<std::size_t>(i)].nome);
            const QString& texto = campos[i];
            const auto tipo = tipos.find(nome);
            if (tipo == tipos.end())
                throw FalhaLeituraImportacao("coluna ausente: " + nome.toStdString());
            // An empty field is a null where the column takes one: the file
            // writes a null text as an empty field, and the program stores
            // no empty text where it means "none".
            if (texto.isEmpty() && (nulos.contains(nome) || tipo->second.nullable)) {
                linha.emplace_back(nome, db::Value::null());
                continue;
            }
            linha.emplace_back(nome, valorColuna(texto, tipo->second.type, nome));
        }
        // A movement dated in another exercise would be stored under its
        // month (MMAA; the competência's year where the row has none) and
        // counted in that exercise's balances.
        const QString mmaa = textoImportado(linha, u"MMAA");
        const int ano = (mmaa.size() == 6 ? mmaa : p_.opcoes.competencia).mid(2, 4).toInt();
        for (const auto& [nome, valor] : linha)
            if (valor.type() == db::Value::Type::Date && dataDoExercicio(arquivo, nome) && valor.asDate().year() != ano)
                throw FalhaLeituraImportacao(
                    u"data %1 do campo %2 fora do exercício de %3"_s.arg(valor.asDate().toString(u"dd/MM/yyyy"_s), nome)
                        .arg(ano)
                        .toStdString());
        return linha;
    }

    // Stores the row; false when the database refuses it. A statement that
    // fails is undone by the database alone; `depois` joins the row's own
    // insert under a savepoint.
    bool inserir(const QString& tabela, const LinhaImportada& linha, const QStringList& casarPor = {},
                 const std::function<bool(const LinhaImportada&)>& depois = {})
    {
        QStringList colunas, marcas;
        for (const auto& [nome, valor] : linha) {
            colunas << nome;
            marcas << u"?"_s;
        }
        const QString sql =
            casarPor.isEmpty()
                ? u"insert into %1 (%2) values (%3)"_s.arg(tabela, colunas.join(u", "), marcas.join(u", "))
                : u"update or insert into %1 (%2) values (%3) matching (%4)"_s.arg(
                      tabela, colunas.join(u", "), marcas.join(u", "), casarPor.join(u", "));
        ultimaRecusa_.clear();
        if (!depois) {
            try {
                executar(sql, linha);
                return true;
            } catch (const db::DbError& e) {
                if (e.isLockTimeout() || e.hasCode(db::DbError::kUpdateConflict))
                    throw;
                ultimaRecusa_ = e.message();
                return false;
            }
        }
        banco_.executeRaw(u"savepoint LINHA_INTERCAMBIO"_s, t_);
        bool aceita = false;
        try {
            executar(sql, linha);
            aceita = depois(linha);
            if (!aceita)
                ultimaRecusa_ = u"linha recusada pela regra do arquivo"_s;
        } catch (const db::DbError& e) {
            if (e.isLockTimeout() || e.hasCode(db::DbError::kUpdateConflict))
                throw;
            ultimaRecusa_ = e.message();
        }
        banco_.executeRaw(
            aceita ? u"release savepoint LINHA_INTERCAMBIO only"_s : u"rollback to savepoint LINHA_INTERCAMBIO"_s, t_);
        return aceita;
    }

    // The keys the table holds, as chaveImportada() writes them.
    QSet<QString> chavesExistentes(const QString& tabela, const QStringList& chave, const QString& condicao = {},
                                   const db::Params& parametros = {})
    {
        db::Query q(banco_, &t_);
        q.setSql(u"select %2 from %1%3"_s.arg(tabela, chave.join(u", "), ondeCondicao(condicao)));
        q.bind(parametros);
        q.open();
        QSet<QString> chaves;
        chaves.reserve(q.recordCount());
        for (const auto& linha : q.rows()) {
            QStringList partes;
            for (const db::Value& v : linha)
                partes << v.asString().trimmed();
            chaves.insert(partes.join(u'\x1f'));
        }
        return chaves;
    }

    // Deletes the rows (those the condition takes, when given) whose key (as
    // chaveImportada() writes it) is not in `manter`.
    void excluirAusentes(const QString& tabela, const QStringList& chave, const QSet<QString>& manter,
                         const QString& condicao = {}, const db::Params& parametros = {})
    {
        db::Query q(banco_, &t_);
        q.setSql(u"select %2 from %1%3"_s.arg(tabela, chave.join(u", "), ondeCondicao(condicao)));
        q.bind(parametros);
        q.open();
        QStringList condicoes;
        for (const QString& c : chave)
            condicoes << c + u" = ?"_s;
        db::Query excluir(banco_, &t_);
        excluir.setSql(u"delete from %1 where %2"_s.arg(tabela, condicoes.join(u" and ")));
        for (const auto& linha : q.rows()) {
            QStringList partes;
            for (const db::Value& v : linha)
                partes << v.asString().trimmed();
            if (manter.contains(partes.join(u'\x1f')))
                continue;
            for (std::size_t i = 0; i < linha.size(); ++i)
                excluir.bind(static_cast<int>(i), linha[i]);
            excluir.exec();
        }
    }

    qint64 maiorCodigo(const QString& tabela, const QString& coluna)
    {
        return banco_.value(u"select max(%2) from %1"_s.arg(tabela, coluna), {}, &t_).asInteger();
    }

private:
    static QString ondeCondicao(const QString& condicao)
    {
        return condicao.isEmpty() ? QString() : u" where "_s + condicao;
    }

    // Every row of a file runs the same statement: one query per text,
    // bound by position.
    void executar(const QString& sql, const LinhaImportada& linha)
    {
        auto& q = consultas_[sql];
        if (!q) {
            q = std::make_unique<db::Query>(banco_, &t_);
            q->setSql(sql);
        }
        for (std::size_t i = 0; i < linha.size(); ++i)
            q->bind(static_cast<int>(i), linha[i].second);
        q->exec();
    }

    const std::map<QString, db::Column>& tiposColunas(const QString& tabela)
    {
        auto it = tipos_.find(tabela);
        if (it != tipos_.end())
            return it->second;
        db::Query q(banco_, &t_);
        q.setSql(u"select * from %1 where 1 = 0"_s.arg(tabela));
        q.open();
        std::map<QString, db::Column> tipos;
        for (const db::Column& c : q.columns())
            tipos[c.name.toUpper()] = c;
        return tipos_.emplace(tabela, std::move(tipos)).first->second;
    }

    static db::Value valorColuna(const QString& texto, db::FieldType tipo, const QString& nome)
    {
        using F = db::FieldType;
        switch (tipo) {
        case F::SmallInt:
        case F::Integer:
        case F::LargeInt: {
            if (texto.isEmpty())
                return db::Value::null();
            bool ok = false;
            const qlonglong n = texto.toLongLong(&ok);
            if (!ok)
                throw FalhaLeituraImportacao("número inválido em " + nome.toStdString() + ": " + texto.toStdString());
            return n;
        }
        case F::Currency:
        case F::Float:
            if (texto.isEmpty())
                return db::Value::null();
            try {
                return lerValorIntercambio(texto);
            } catch (const std::runtime_error& e) {
                throw FalhaLeituraImportacao("campo " + nome.toStdString() + ": " + e.what());
            }
        case F::Date:
        case F::DateTime: {
            if (texto.isEmpty())
                return db::Value::null();
            const QDate d = QDate::fromString(texto, u"dd/MM/yyyy"_s);
            if (!d.isValid())
                throw FalhaLeituraImportacao("data inválida em " + nome.toStdString() + ": " + texto.toStdString());
            return d;
        }
        default:
            return texto;
        }
    }

    db::Database& banco_;
    db::Transaction& t_;
    const ParametrosLeitura& p_;
    std::function<void(const QString&)> log_;
    std::map<QString, std::map<QString, db::Column>> tipos_;
    std::map<QString, std::unique_ptr<db::Query>> consultas_;
    bool desfazer_ = false;
    QString arquivo_;
    int linha_ = 0;
    QString ultimaRecusa_;
};

// The key of each table the readers fill, from the year database's primary
// and unique keys; none where the reader numbers the rows itself.
QStringList chaveTabelaImportada(const QString& tabela)
{
    static const std::map<QString, QStringList> chaves = {
        {u"TBLEIS"_s, {u"NUMERO"_s}},
        {u"TBACAO"_s, {u"CODIGO"_s}},
        {u"TBPROGRAMA"_s, {u"CODIGO"_s}},
        {u"TBORGAO"_s, {u"CODIGO"_s}},
        {u"TBLOADESPESAS"_s,
         {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"NDESP"_s, u"FONTE"_s, u"ANOLOA"_s}},
        {u"TBDECRETO"_s,
         {u"NUMERO"_s, u"ANO"_s, u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"NDESP"_s,
          u"FONTE"_s}},
        {u"TBCONTABIL"_s, {u"CODCONTA"_s}},
        {u"TBCONTABILRPPS"_s, {u"CODCONTA"_s}},
        {u"TBPCONTAS"_s, {u"CODIGO"_s}},
        {u"TBTPPAGO"_s, {u"PCONTAS"_s, u"TPPAGO"_s}},
        {u"TBRECEITACONTA"_s, {u"CONTA"_s, u"RECEITA"_s, u"ANO"_s, u"UND_GESTORA"_s}},
        {u"TBFORNEC"_s, {u"CPFCNPJ"_s}},
        {u"TBRECIBO"_s, {u"CPFCNPJ"_s}},
        {u"TBLICITACAO"_s, {u"NUMERO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s}},
        {u"TBADITIVOLICI"_s, {u"NUMERO"_s, u"LICITACAO"_s, u"TIPOLICI"_s, u"UND_GESTORA"_s, u"FORNECEDOR"_s}},
        {u"TBDIVIDACONSOLIDADA"_s, {u"NUMERO"_s, u"ANO"_s}},
        {u"TBOBRA"_s, {u"NUMERO"_s}},
        {u"TBBENS"_s, {u"CODIGO"_s}},
        {u"TBTPSERVICODESP"_s, {u"CODIGO"_s}},
        {u"TBEMPENHO"_s, {u"NEMP"_s}},
        {u"TBESTORNOEMP"_s, {u"CODIGO"_s}},
        {u"TBGRUPOFOLHA"_s, {u"CODIGO"_s, u"UND_GESTORA"_s}},
        {u"TBLIQUIDACAO"_s, {u"EMPENHO"_s, u"PARCELA"_s}},
        {u"TBLIQUIDACAO_RP"_s, {u"EMPENHO"_s, u"ANO"_s, u"PARCELA"_s}},
        {u"TBCANCEL_RESTOS"_s, {u"NUMERO_EST"_s}},
    };
    const auto it = chaves.find(tabela);
    return it == chaves.end() ? QStringList() : it->second;
}

QString chaveImportada(const LinhaImportada& linha, const QStringList& chave)
{
    QStringList partes;
    for (const QString& c : chave)
        partes << valorImportado(linha, c).asString().trimmed();
    return partes.join(u'\x1f');
}

// Reads one file by its rule. False when a row of a deferred file was
// refused (every row is still read, so that every refusal is logged).
bool lerArquivoImportacao(LeituraImportacao& l, const RegraArquivo& r)
{
    const QString arquivo = QString::fromUtf16(r.arquivo);
    const QString tabela = QString::fromUtf16(r.tabela);
    const auto linhas = l.camposArquivo(arquivo);
    qint64 proximo = r.renumerado.isEmpty() ? 0 : l.maiorCodigo(tabela, r.renumerado) + 1;
    // A file that carries its whole table matches the rows by their key:
    // the columns it does not carry keep what they hold.
    const QStringList casarPor = r.tabelaInteira ? chaveTabelaImportada(tabela) : r.casarPor;
    // A row whose key the table holds (rows of this run included) is
    // refused here; the database still refuses what breaks another rule.
    const QStringList chave = r.tabelaInteira      ? casarPor
                              : casarPor.isEmpty() ? (r.chave.isEmpty() ? chaveTabelaImportada(tabela) : r.chave)
                                                   : QStringList();
    QSet<QString> chaves = chave.isEmpty() || (r.tabelaInteira && r.escopo.isEmpty())
                               ? QSet<QString>()
                               : l.chavesExistentes(tabela, chave);
    // A file carrying only some of the table's rows leaves the others as
    // they are: a row of the file whose key is among them is refused. They
    // are taken as the table less the rows the file carries, so that a null
    // in the condition's subquery cannot hide one.
    if (r.tabelaInteira && !r.escopo.isEmpty())
        chaves.subtract(l.chavesExistentes(tabela, chave, r.escopo, r.escopoParametros));
    const QSet<QString> alheias = r.tabelaInteira ? chaves : QSet<QString>();
    const auto jaCadastradaEm = [&](const LinhaImportada& linha) {
        return u"a chave (%1) = (%2) já está em %3"_s.arg(
            chave.join(u", "), chaveImportada(linha, chave).replace(QChar(0x1f), u", "_s), tabela);
    };
    bool aceito = true;
    for (int i = 0; i < static_cast<int>(linhas.size()); ++i) {
        const LinhaArquivo& lida = linhas[static_cast<std::size_t>(i)];
        l.naLinha(lida.numero);
        LinhaImportada linha = l.converter(arquivo, tabela, lida.campos, r.nulos);
        if (!r.renumerado.isEmpty())
            definirImportado(linha, r.renumerado, proximo);
        if (r.ajustar)
            r.ajustar(linha, i);
        const QString k = chave.isEmpty() ? QString() : chaveImportada(linha, chave);
        bool gravada = false;
        QString motivo;
        if (chave.isEmpty() || !chaves.contains(k)) {
            gravada = l.inserir(tabela, linha, casarPor, r.depois);
            motivo = l.ultimaRecusa();
            // A tested file's new key that the database refuses ends the reader.
            if (!gravada && r.guarda == Guarda::Testado)
                throw FalhaLeituraImportacao(motivo.toStdString());
        } else if (r.guarda == Guarda::Existente) {
            continue;
        } else if (r.descartarExistente) {
            if (r.recusa)
                l.log(r.recusa(linha));
            l.log(l.onde(jaCadastradaEm(linha)));
            continue;
        } else {
            motivo = r.tabelaInteira && !alheias.contains(k)
                         ? u"a chave (%1) se repete no arquivo"_s.arg(chave.join(u", "))
                         : jaCadastradaEm(linha);
        }
        if (gravada) {
            ++proximo;
            if (!chave.isEmpty())
                chaves.insert(k);
            continue;
        }
        if (r.recusa)
            l.log(r.recusa(linha));
        l.log(l.onde(motivo));
        if (r.guarda == Guarda::Adiado)
            l.marcarDesfazer();
        if (r.guarda == Guarda::Adiado || r.guarda == Guarda::Parcial)
            aceito = false;
    }
    l.naLinha(0);
    // The rows the file no longer carries were deleted where it was written.
    if (r.tabelaInteira)
        l.excluirAusentes(tabela, chave, chaves, r.escopo, r.escopoParametros);
    return aceito;
}

// An incorporated body's code moved into its group's block: the column's
// text as the file writes it (integers zero-padded to the field's width)
// becomes G and its characters 2 to k + 1. A null stays null.
void moverParaGrupo(const LeituraImportacao& l, LinhaImportada& linha, QStringView arquivo, const QString& coluna,
                    int k)
{
    const db::Value valor = valorImportado(linha, coluna);
    if (valor.isNull())
        return;
    for (const CampoIntercambio& campo : tabelaIntercambio(arquivo).campos) {
        if (coluna != QLatin1StringView(campo.nome))
            continue;
        const QString texto =
            substituirDigitoGrupo(formatarCampoIntercambio(valor, campo), QChar(u'0' + l.parametros().grupo), k);
        if (valor.type() == db::Value::Type::Integer)
            definirImportado(linha, coluna, texto.toLongLong());
        else
            definirImportado(linha, coluna, texto);
        return;
    }
}

// A restos-a-pagar commitment number of an incorporated body moved into its
// block (up to 999.999); a null stays null.
void moverRestosParaGrupo(const LeituraImportacao& l, LinhaImportada& linha, const QString& coluna)
{
    const db::Value valor = valorImportado(linha, coluna);
    if (!valor.isNull())
        definirImportado(linha, coluna, numeroRestosIncorporado(valor.asInteger(), l.parametros().grupo));
}

QString juntarImportado(const LinhaImportada& linha, std::initializer_list<QStringView> colunas, QStringView sep)
{
    QStringList partes;
    for (const QStringView c : colunas)
        partes << textoImportado(linha, c);
    return partes.join(sep);
}

// The refusal line most files share: "<rótulo> (<colunas>) já cadastrada no
// sistema.", the columns joined by `separador`.
std::function<QString(const LinhaImportada&)> jaCadastrada(const QString& rotulo, const QStringList& colunas,
                                                           const QString& separador = u" "_s)
{
    return [rotulo, colunas, separador](const LinhaImportada& x) {
        QStringList partes;
        for (const QString& c : colunas)
            partes << textoImportado(x, c);
        return rotulo + u" ("_s + partes.join(separador) + u") já cadastrada no sistema."_s;
    };
}

// A liquidation's note number and series mean nothing without its date, and
// a note value of zero is no note.
void ajustarNotaFiscal(LinhaImportada& linha)
{
    if (valorImportado(linha, u"DATANF").isNull()) {
        definirImportado(linha, u"NUMERONF"_s, db::Value::null());
        definirImportado(linha, u"SERIENF"_s, db::Value::null());
    }
    const db::Value nota = valorImportado(linha, u"VALOR_NF");
    if (!nota.isNull() && nota.asCurrency() == Currency())
        definirImportado(linha, u"VALOR_NF"_s, db::Value::null());
}

bool importarOrcamento(LeituraImportacao& l)
{
    if (!conferirNumeracaoEmpenhos(l.banco(), l.transacao(), l.parametros().opcoes))
        return false;
    const auto codigoDescr = [](const char* rotulo) {
        return [rotulo](const LinhaImportada& x) {
            return QString::fromUtf8(rotulo) + u": ("_s + juntarImportado(x, {u"CODIGO", u"DESCR"}, u" ") +
                   u") - já cadastrada no sistema"_s;
        };
    };
    lerArquivoImportacao(l,
                         {u"LEI", u"TBLEIS", Guarda::Testado, {}, {u"NUMERO"_s}, {}, {}, [](const LinhaImportada& x) {
                              return u"LEI Nº "_s + textoImportado(x, u"NUMERO") + u" já cadastrada no sistema."_s;
                          }});
    lerArquivoImportacao(l, {u"ACAO", u"TBACAO", Guarda::Testado, {}, {u"CODIGO"_s}, {}, {}, codigoDescr("AÇÃO")});
    lerArquivoImportacao(
        l, {u"PROGRAMA", u"TBPROGRAMA", Guarda::Testado, {}, {u"CODIGO"_s}, {}, {}, codigoDescr("PROGRAMA")});
    lerArquivoImportacao(l, {u"ORGAO", u"TBORGAO", Guarda::Testado, {}, {u"CODIGO"_s}, {}, {}, codigoDescr("ORGÃO")});
    lerArquivoImportacao(
        l, {u"LOADESPESA", u"TBLOADESPESAS", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
                return u"FICHA ORÇAMENTÁRIA: ("_s +
                       juntarImportado(
                           x, {u"ORGAO", u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"ACAO", u"NDESP", u"FONTE", u"ANOLOA"},
                           u" ") +
                       u") - já cadastrada."_s;
            }});
    const QString fimDecreto = l.digitadas() ? u") - já cadastrado."_s : u") - ERRO ao importar"_s;
    bool aceito = lerArquivoImportacao(
        l, {u"DECRETO", u"TBDECRETO", Guarda::Adiado, {}, {}, {}, {}, [fimDecreto](const LinhaImportada& x) {
                return u"DECRETO: ("_s + juntarImportado(x, {u"NUMERO"}, u"") + u"/"_s +
                       juntarImportado(x,
                                       {u"ANO", u"ORGAO", u"FUNCAO", u"SUBFUNCAO", u"PROGRAMA", u"ACAO", u"NDESP",
                                        u"FONTE", u"TIPO"},
                                       u" ") +
                       fimDecreto;
            }});
    aceito = lerArquivoImportacao(
                 l, {u"REMANEJAMENTO", u"TBREMANEJAMENTO", Guarda::Adiado, {u"OFICIO"_s}, {}, u"CODIGO"_s}) &&
             aceito;
    return aceito;
}

bool importarPlanoContas(LeituraImportacao& l)
{
    // An incorporated body's chart accounts the executive already has (all
    // of them on a second import: the deletion keeps the chart) are dropped
    // with their line; the reader goes on.
    RegraArquivo contabil{
        u"CONTABIL", u"TBCONTABIL", Guarda::Adiado, {}, {}, {}, {}, jaCadastrada(u"CONTA CONTABIL"_s, {u"CODCONTA"_s})};
    contabil.descartarExistente = l.consolidacao();
    bool aceito = lerArquivoImportacao(l, contabil);
    RegraArquivo contabilRpps{u"CONTABILRPPS",
                              u"TBCONTABILRPPS",
                              Guarda::Adiado,
                              {},
                              {},
                              {},
                              {},
                              jaCadastrada(u"CONTA CONTABIL RPPS"_s, {u"CODCONTA"_s})};
    contabilRpps.descartarExistente = l.consolidacao();
    aceito = lerArquivoImportacao(l, contabilRpps) && aceito;
    db::Database& banco = l.banco();
    db::Transaction& t = l.transacao();
    // A revenue account brings its revenue code and the unit's forecast row
    // in with it; an account whose kind is not a number is refused.
    const auto receita = [&banco, &t](const LinhaImportada& x) {
        bool numero = false;
        const int tipo = textoImportado(x, u"TIPOCONTA").trimmed().toInt(&numero);
        if (!numero)
            return false;
        if (tipo == 2)
            CadastrarReceitaInexistente(banco, textoImportado(x, u"NREC"), textoImportado(x, u"DESCRICAO"), u"001"_s,
                                        &t);
        return true;
    };
    RegraArquivo pcontas{
        u"PCONTAS",
        u"TBPCONTAS",
        Guarda::Adiado,
        {u"TIPO_CC"_s, u"TIPO_RETENCAO"_s, u"CODCONTARPPS"_s, u"FUNCAO"_s, u"CONTABIL_PCASP"_s, u"GRUPOPCASP"_s},
        {},
        {},
        {},
        jaCadastrada(u"PCONTAS"_s, {u"CODIGO"_s}),
        {},
        receita};
    if (l.consolidacao()) {
        pcontas.descartarExistente = true;
        pcontas.ajustar = [&l](LinhaImportada& x, int) {
            moverParaGrupo(l, x, u"PCONTAS", u"CODIGO"_s, 4);
            if (textoImportado(x, u"CONTA").isEmpty())
                for (const QString& c : {u"BANCO"_s, u"AGENCIA"_s, u"CONTA"_s})
                    definirImportado(x, c, db::Value::null());
        };
    }
    aceito = lerArquivoImportacao(l, pcontas) && aceito;
    RegraArquivo fonteConta{u"FONTE_CONTA",
                            u"TBTPPAGO",
                            Guarda::Existente,
                            {},
                            {u"PCONTAS"_s, u"TPPAGO"_s},
                            {},
                            {},
                            jaCadastrada(u"FONTE CONTA"_s, {u"PCONTAS"_s, u"TPPAGO"_s}, u" - "_s)};
    RegraArquivo receitaConta{u"RECEITA_CONTA",
                              u"TBRECEITACONTA",
                              Guarda::Existente,
                              {},
                              {u"CONTA"_s, u"RECEITA"_s, u"ANO"_s, u"UND_GESTORA"_s}};
    if (l.consolidacao()) {
        fonteConta.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"FONTE_CONTA", u"PCONTAS"_s, 4); };
        receitaConta.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"RECEITA_CONTA", u"CONTA"_s, 4); };
    }
    lerArquivoImportacao(l, fonteConta);
    lerArquivoImportacao(l, receitaConta);
    return aceito;
}

bool importarFornecedores(LeituraImportacao& l)
{
    RegraArquivo fornecedor{u"FORNECEDOR",
                            u"TBFORNEC",
                            Guarda::Imediato,
                            {u"CBO"_s, u"CATEGORIA"_s},
                            {},
                            u"CODIGO"_s,
                            {},
                            [](const LinhaImportada& x) {
                                return u"FORNECEDOR ("_s + textoImportado(x, u"NOME") + u" CPF/CNPJ "_s +
                                       textoImportado(x, u"CPFCNPJ") + u") já cadastrada no sistema."_s;
                            }};
    // A supplier the executive already has stays as it is, silently, and
    // uses up no code.
    if (l.consolidacao())
        fornecedor.guarda = Guarda::Existente;
    lerArquivoImportacao(l, fornecedor);
    // The receipts are the sending unit's own.
    if (l.parametros().modo == ModoImportacao::Competencia)
        lerArquivoImportacao(l, {u"RECIBO", u"TBRECIBO", Guarda::Imediato});
    return true;
}

bool importarLicitacoes(LeituraImportacao& l)
{
    RegraArquivo licitacao{u"LICITACAO", u"TBLICITACAO", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
                               return u"LICITAÇÃO Nº "_s + textoImportado(x, u"NUMERO") + u" TIPO "_s +
                                      textoImportado(x, u"TIPOLICI") + u" UNID. GEST "_s +
                                      textoImportado(x, u"UND_GESTORA") + u" já cadastrada no sistema."_s;
                           }};
    if (l.consolidacao())
        licitacao.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"LICITACAO", u"NUMERO"_s, 8); };
    lerArquivoImportacao(l, licitacao);
    // In the interchange each participant brings its contract number 1 (a
    // participant already stored stays when its contract is refused); the
    // incorporations bring the participant alone.
    const bool contrato = l.parametros().modo == ModoImportacao::Competencia;
    for (const LinhaArquivo& lida : l.camposArquivo(u"FORNECLICITACAO")) {
        l.naLinha(lida.numero);
        LinhaImportada participante = l.converter(u"FORNECLICITACAO", u"TBLICIFORNEC"_s, lida.campos, {});
        if (l.consolidacao())
            moverParaGrupo(l, participante, u"FORNECLICITACAO", u"NUMERO"_s, 8);
        bool gravado = l.inserir(u"TBLICIFORNEC"_s, participante);
        if (gravado && contrato) {
            const LinhaImportada contrato = {
                {u"NUMERO"_s, u"1"_s},
                {u"LICITACAO"_s, valorImportado(participante, u"NUMERO")},
                {u"TIPOLICI"_s, valorImportado(participante, u"TIPOLICI")},
                {u"FORNECEDOR"_s, valorImportado(participante, u"FORNECEDOR")},
                {u"UND_GESTORA"_s, valorImportado(participante, u"UND_GESTORA")},
                {u"VALOR"_s, valorImportado(participante, u"VALOR")},
                {u"DATA"_s, valorImportado(participante, u"DATA")},
                {u"OPERADOR"_s, l.parametros().cpfOperador},
                {u"DATACAD"_s, QDate::currentDate()},
            };
            gravado = l.inserir(u"TBCONTRATO"_s, contrato);
        }
        if (!gravado) {
            l.log(u"FORNECLICITACAO: Erro fornecedor ("_s + textoImportado(participante, u"FORNECEDOR") +
                  u") já cadstrado, para a licitação ("_s +
                  juntarImportado(participante, {u"NUMERO", u"TIPOLICI", u"UND_GESTORA"}, u" - ") + u")."_s);
            l.log(l.onde(l.ultimaRecusa()));
        }
    }
    l.naLinha(0);
    RegraArquivo aditivo{
        u"ADITIVOLICITACAO", u"TBADITIVOLICI", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
            return u"ADITIVO LICITAÇÃO: ("_s + textoImportado(x, u"NUMERO") + u") já cadstrado, para a licitação ("_s +
                   juntarImportado(x, {u"LICITACAO", u"TIPOLICI", u"UND_GESTORA"}, u"/") + u")."_s;
        }};
    // The interchange carries the amendments whole (those of the units
    // imported, when importing incorporated bodies) but not their contract
    // (CONTRATO): the amendments stay through the deletion and are matched
    // here by their key, so that their contract stays too.
    aditivo.tabelaInteira = true;
    if (l.consolidacao()) {
        aditivo.escopo = u"UND_GESTORA = :u"_s;
        aditivo.escopoParametros = {{u"u"_s, l.parametros().opcoes.unidadeGestora}};
    } else if (l.digitadas()) {
        aditivo.escopo = u"UND_GESTORA in "_s + kUnidadesIncorporadas;
    }
    lerArquivoImportacao(l, aditivo);
    return true;
}

bool importarObras(LeituraImportacao& l)
{
    RegraArquivo obras{u"OBRAS", u"TBOBRA", Guarda::Imediato, {}, {}, {}, {}, [](const LinhaImportada& x) {
                           return u"OBRA Nº "_s + textoImportado(x, u"NUMERO") + u" já cadastrada no sistema."_s;
                       }};
    if (l.consolidacao())
        obras.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"OBRAS", u"NUMERO"_s, 7); };
    lerArquivoImportacao(l, obras);
    return true;
}

bool importarBens(LeituraImportacao& l)
{
    RegraArquivo bens{u"BENS", u"TBBENS", Guarda::Imediato, {u"PCONTAS"_s}, {}, {}, {}, [](const LinhaImportada& x) {
                          return u"BENS Nº "_s + textoImportado(x, u"CODIGO") + u" já cadastrada no sistema."_s;
                      }};
    if (l.consolidacao())
        bens.ajustar = [&l](LinhaImportada& x, int) {
            moverParaGrupo(l, x, u"BENS", u"CODIGO"_s, 4);
            moverParaGrupo(l, x, u"BENS", u"PCONTAS"_s, 4);
        };
    lerArquivoImportacao(l, bens);
    return true;
}

void importarDividaConsolidada(LeituraImportacao& l)
{
    try {
        lerArquivoImportacao(l, {u"DIVIDACONSOLIDADA",
                                 u"TBDIVIDACONSOLIDADA",
                                 Guarda::Imediato,
                                 {},
                                 {},
                                 {},
                                 {},
                                 [](const LinhaImportada& x) {
                                     return u"Dívida Nº "_s + textoImportado(x, u"NUMERO") + u" do ano "_s +
                                            textoImportado(x, u"ANO") + u" já cadastrada no sistema."_s;
                                 }});
    } catch (const std::exception& e) {
        // The debts are not needed by the commitments that follow.
        l.log(kArquivoImportacaoNaoEncontrado);
        l.log(l.onde(QString::fromUtf8(e.what())));
    }
}

const QString kSqlReligarEstornosLiquidacao = uR"(
update TBESTORNOLIQ e set LIQUIDACAO =
  (select min(q.CODIGO) from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA)
 where exists (select 1 from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA)
   and e.LIQUIDACAO is distinct from
       (select min(q.CODIGO) from TBLIQUIDACAO q where q.EMPENHO = e.EMPENHO and q.PARCELA = e.PARCELA))"_s;

bool importarEmpenhos(LeituraImportacao& l)
{
    importarDividaConsolidada(l);
    // The expense service types are the sending unit's own.
    if (!l.consolidacao())
        lerArquivoImportacao(l, {u"TIPO_SERVICO",
                                 u"TBTPSERVICODESP",
                                 Guarda::Imediato,
                                 {},
                                 {},
                                 {},
                                 {},
                                 jaCadastrada(u"TIPO DE SERVIÇO"_s, {u"CODIGO"_s})});
    // The keyed-in incorporations store what they can, row by row.
    const Guarda guarda = l.digitadas() ? Guarda::Parcial : Guarda::Adiado;
    RegraArquivo empenho{u"EMPENHO",
                         u"TBEMPENHO",
                         guarda,
                         {u"DIVIDACONSOLIDADA"_s, u"NUMEROLICI"_s, u"TPLICI"_s, u"UND_GESTORA_LICI"_s, u"NUMEROOBRA"_s,
                          u"NUMEROBENS"_s, u"CONVENIO"_s},
                         {},
                         {},
                         {},
                         jaCadastrada(u"EMPENHO"_s, {u"NEMP"_s})};
    if (l.consolidacao())
        empenho.ajustar = [&l](LinhaImportada& x, int) {
            definirImportado(x, u"TPSERVICO"_s, 0);
            moverParaGrupo(l, x, u"EMPENHO", u"NUMEROOBRA"_s, 7);
            moverParaGrupo(l, x, u"EMPENHO", u"CONVENIO"_s, 7);
            moverParaGrupo(l, x, u"EMPENHO", u"NUMEROBENS"_s, 4);
        };
    bool aceito = lerArquivoImportacao(l, empenho);
    RegraArquivo estorno{
        u"ESTORNOEMP", u"TBESTORNOEMP", guarda, {}, {}, {}, {}, jaCadastrada(u"ESTORNO DO EMPENHO"_s, {u"EMPENHO"_s})};
    if (l.consolidacao())
        estorno.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"ESTORNOEMP", u"CODIGO"_s, 6); };
    if (l.digitadas())
        estorno.renumerado = u"CODIGO"_s;
    aceito = lerArquivoImportacao(l, estorno) && aceito;
    // The payroll groups are optional: whatever goes wrong with them, the
    // liquidations come in all the same.
    try {
        l.banco().executeRaw(u"savepoint GRUPOFOLHA_INTERCAMBIO"_s, l.transacao());
        try {
            lerArquivoImportacao(
                l, {u"GRUPOFOLHA",
                    u"TBGRUPOFOLHA",
                    Guarda::Imediato,
                    {},
                    {},
                    {},
                    {},
                    jaCadastrada(u"CÓDIGO DE AGRUPAMENTO"_s, {u"CODIGO"_s, u"DESCRICAO"_s, u"UND_GESTORA"_s}, u"-"_s)});
            l.banco().executeRaw(u"release savepoint GRUPOFOLHA_INTERCAMBIO only"_s, l.transacao());
        } catch (const std::exception&) {
            l.banco().executeRaw(u"rollback to savepoint GRUPOFOLHA_INTERCAMBIO"_s, l.transacao());
            throw;
        }
    } catch (const std::exception& e) {
        l.log(kGrupoFolhaNaoEncontrado);
        l.log(l.onde(QString::fromUtf8(e.what())));
    }
    const QStringList nulosLiquidacao = {u"GRUPOFOLHA"_s, u"TIPO_NF"_s, u"CHAVE_NFE"_s};
    std::function<QString(const LinhaImportada&)> recusaLiquidacao = [](const LinhaImportada& x) {
        return u"LIQUIDAÇÃO DO EMPENHO ( NE: "_s + textoImportado(x, u"EMPENHO") + u" - PARC: "_s +
               textoImportado(x, u"PARCELA").rightJustified(2, u'0') + u") já cadastrada no sistema."_s;
    };
    if (l.parametros().modo != ModoImportacao::Competencia)
        recusaLiquidacao = [](const LinhaImportada& x) {
            return u"LIQUIDAÇÃO DO EMPENHO ("_s + textoImportado(x, u"EMPENHO").rightJustified(7, u'0') + u"-"_s +
                   textoImportado(x, u"PARCELA") + u") já cadastrada no sistema."_s;
        };
    aceito = lerArquivoImportacao(l, {u"LIQUIDACAO",
                                      u"TBLIQUIDACAO",
                                      guarda,
                                      nulosLiquidacao,
                                      {},
                                      u"CODIGO"_s,
                                      {},
                                      recusaLiquidacao,
                                      [](LinhaImportada& x, int) { ajustarNotaFiscal(x); }}) &&
             aceito;
    aceito =
        lerArquivoImportacao(l, {u"ESTORNOLIQUIDACAO",
                                 u"TBESTORNOLIQ",
                                 guarda,
                                 {},
                                 {},
                                 u"CODIGO"_s,
                                 {},
                                 jaCadastrada(u"ESTONO DE LIQUIDAÇÃO"_s, {u"LIQUIDACAO"_s, u"PARCELA"_s}, u"-"_s)}) &&
        aceito;
    if (!aceito && !l.digitadas())
        return false;
    // A reversal carries the sending database's liquidation code: link it to
    // the liquidation of the same commitment and parcel here (the keyed-in
    // rows that were stored included).
    l.banco().execute(kSqlReligarEstornosLiquidacao, {}, &l.transacao());
    return aceito;
}

bool importarRestosAPagar(LeituraImportacao& l)
{
    // An incorporated body's number is matched in its own block, so a row of
    // the executive or of another body with the number as read is left alone.
    RegraArquivo restos{u"RESTOSAPG",
                        u"TBRESTOSAPG",
                        l.digitadas() ? Guarda::Imediato : Guarda::Adiado,
                        {u"DIVIDACONSOLIDADA"_s},
                        {},
                        {},
                        {u"NEMP"_s, u"ANO"_s},
                        jaCadastrada(u"RESTOS A PAGAR"_s, {u"NEMP"_s, u"ANO"_s}, u" ANO "_s)};
    if (l.consolidacao())
        restos.ajustar = [&l](LinhaImportada& x, int) { moverRestosParaGrupo(l, x, u"NEMP"_s); };
    const bool aceito = lerArquivoImportacao(l, restos);
    return aceito || l.digitadas();
}

bool importarCancelamentosRP(LeituraImportacao& l)
{
    RegraArquivo cancelamento{u"CANCELRESTOS",
                              u"TBCANCEL_RESTOS",
                              l.digitadas() ? Guarda::Parcial : Guarda::Adiado,
                              {},
                              {},
                              {},
                              {},
                              jaCadastrada(u"CANCELAMENTO DE RESTOS A PAGAR"_s, {u"NEMP"_s, u"ANO"_s}, u" ANO "_s)};
    if (l.consolidacao())
        cancelamento.ajustar = [&l](LinhaImportada& x, int) {
            moverParaGrupo(l, x, u"CANCELRESTOS", u"NUMERO_EST"_s, 5);
            moverRestosParaGrupo(l, x, u"NEMP"_s);
        };
    if (l.digitadas())
        cancelamento.renumerado = u"NUMERO_EST"_s;
    return lerArquivoImportacao(l, cancelamento);
}

bool importarLiquidacoesRP(LeituraImportacao& l)
{
    RegraArquivo liquidacao{u"LIQUIDACAORP",
                            u"TBLIQUIDACAO_RP",
                            Guarda::Imediato,
                            {u"TIPO_NF"_s, u"CHAVE_NFE"_s},
                            {},
                            u"CODIGO"_s,
                            {},
                            [](const LinhaImportada& x) {
                                return u"LIQUIDAÇÃO DO EMPENHO DE RESTOS A PAGAR ("_s + textoImportado(x, u"EMPENHO") +
                                       u" ANO "_s + textoImportado(x, u"ANO") + u") já cadastrado no sistema."_s;
                            },
                            [&l](LinhaImportada& x, int) {
                                ajustarNotaFiscal(x);
                                if (l.consolidacao())
                                    moverRestosParaGrupo(l, x, u"EMPENHO"_s);
                            }};
    lerArquivoImportacao(l, liquidacao);
    return true;
}

bool importarConciliacoes(LeituraImportacao& l)
{
    RegraArquivo conciliacao{u"CONCILIACAO",
                             u"TBCONCILIACAO",
                             l.digitadas() ? Guarda::Imediato : Guarda::Adiado,
                             {},
                             {},
                             u"CODIGO"_s,
                             {},
                             jaCadastrada(u"CONCILIAÇÃO"_s, {u"CODIGO"_s})};
    if (l.consolidacao())
        conciliacao.ajustar = [&l](LinhaImportada& x, int) { moverParaGrupo(l, x, u"CONCILIACAO", u"PCONTAS"_s, 4); };
    const bool aceito = lerArquivoImportacao(l, conciliacao);
    return aceito || l.digitadas();
}

bool importarCaixa(LeituraImportacao& l)
{
    const auto linhas = l.camposArquivo(u"CAIXA");
    QStringList codigosArquivo;
    for (const LinhaArquivo& lida : linhas) {
        bool numero = false;
        const QString& codigo = lida.campos.front();
        codigo.toLongLong(&numero);
        if (!numero) {
            l.naLinha(lida.numero);
            throw FalhaLeituraImportacao("o código de caixa " + codigo.toStdString() + " não é um número");
        }
        codigosArquivo << codigo;
    }
    // Under the cash numbering lock (taken again when the run already
    // holds it): a workstation saving a cash row waits for this run and
    // numbers after its rows.
    qint64 maior = 0;
    if (!linhas.empty()) {
        travarNumeracaoCaixaImportacao(l.banco(), l.transacao());
        maior = proximoCodigoCaixa(l.banco(), l.transacao()) - 1;
    }
    const std::vector<qint64> codigos = codigosCaixaImportados(maior, codigosArquivo);
    // ID is not in the file: the table's insert trigger takes it from
    // GEN_SEQ_CAIXA. ESTORNO_ID stays null (the reversed row is not known).
    // A month holds thousands of cash rows: their daily sums are added
    // once, after the last row.
    bool aceito = false;
    gravarCaixaSomandoAoFim(l.banco(), l.transacao(), [&] {
        aceito = lerArquivoImportacao(l, {u"CAIXA",
                                          u"TBCAIXA",
                                          l.digitadas() ? Guarda::Parcial : Guarda::Adiado,
                                          {u"TIPO_LAN_REC"_s, u"NEMP"_s, u"NEMP_RP"_s, u"ANO_RP"_s, u"CODRECEITA"_s,
                                           u"CHEQUE"_s, u"COMPLEMENTO"_s, u"DOC_DEBAUT"_s},
                                          {},
                                          {},
                                          {},
                                          jaCadastrada(u"CODIGO CAIXA"_s, {u"CODIGO"_s}),
                                          [&](LinhaImportada& x, int i) {
                                              definirImportado(x, u"CODIGO"_s, codigos[static_cast<std::size_t>(i)]);
                                              if (valorImportado(x, u"DATANF").isNull()) {
                                                  definirImportado(x, u"NUMERONF"_s, db::Value::null());
                                                  definirImportado(x, u"SERIENF"_s, db::Value::null());
                                              }
                                              if (l.consolidacao()) {
                                                  moverParaGrupo(l, x, u"CAIXA", u"CHAVE"_s, 4);
                                                  moverParaGrupo(l, x, u"CAIXA", u"CODCONTA"_s, 4);
                                                  moverRestosParaGrupo(l, x, u"NEMP_RP"_s);
                                              }
                                          }});
    });
    return aceito;
}

} // namespace

std::vector<LeitorArquivos> leitoresArquivosImportacao(db::Database& banco, const ParametrosLeitura& parametros,
                                                       const std::function<void(const QString&)>& linha)
{
    using Corpo = bool (*)(LeituraImportacao&);
    const Corpo corpos[] = {importarOrcamento,       importarPlanoContas,   importarFornecedores, importarLicitacoes,
                            importarObras,           importarBens,          importarEmpenhos,     importarRestosAPagar,
                            importarCancelamentosRP, importarLiquidacoesRP, importarConciliacoes, importarCaixa};
    std::vector<LeitorArquivos> leitores;
    for (const Corpo corpo : corpos)
        leitores.push_back([&banco, parametros, linha, corpo](db::Transaction& t) {
            LeituraImportacao l(banco, t, parametros, linha);
            // Where a reader's false keeps what the run stored, a file stored
            // whole that refused a row, or an error, takes the run back.
            const bool manter = parametros.modo == ModoImportacao::Digitadas;
            QString motivo;
            try {
                const bool aceito = corpo(l);
                if (!aceito && manter && l.desfazer())
                    throw LeitorDesfeito{};
                return aceito;
            } catch (const db::DbError& e) {
                if (e.isLockTimeout())
                    throw;
                motivo = e.message();
            } catch (const LeitorDesfeito&) {
                throw;
            } catch (const std::exception& e) {
                motivo = QString::fromUtf8(e.what());
            }
            // The readers' fixed line, then where and why.
            linha(kArquivoImportacaoNaoEncontrado);
            if (l.posicionado())
                linha(l.onde(motivo));
            if (manter)
                throw LeitorDesfeito{};
            return false;
        });
    return leitores;
}

} // namespace tavrin::intercambio

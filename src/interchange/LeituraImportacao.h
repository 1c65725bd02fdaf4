#pragma once
// The engine the interchange readers share: the files read line by line into
// rows typed by the year database's columns, each row stored under its own
// savepoint by the rule of its file (RegraArquivo), the refusals logged.
// The readers themselves (one per group of files) are in LeitoresImportacao.cpp.
#include "interchange/LeitoresImportacao.h"

#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ConferenciaImportacao.h"
#include "interchange/ReferenciasImportacao.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <map>
#include <stdexcept>

namespace tavrin::intercambio::leitura {

using namespace Qt::StringLiterals;

// A field or a file the reader cannot take, with the heading that says
// what is wrong (a missing or unreadable file, a damaged line, value or
// date).
struct FalhaLeituraImportacao : std::runtime_error {
    explicit FalhaLeituraImportacao(const std::string& motivo, QString titulo_ = kErroLeituraImportacao)
        : std::runtime_error(motivo), titulo(std::move(titulo_))
    {}
    QString titulo;
};

// A record no file rule may skip: a key field empty (a damaged line, not a
// row already registered) or a reference to a row that is neither in the
// year database nor brought by the set. The run fails and goes back; the
// log names the file, the line and why.
struct RegistroRecusado : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The database refused the row for a reference it lacks (a foreign key).
struct ReferenciaAusente : RegistroRecusado {
    using RegistroRecusado::RegistroRecusado;
};

// One row as it is stored: column and value, in the file's field order.
using LinhaImportada = db::Params;

// One line of a file: its fields and its number in the file (1 for the first).
struct LinhaArquivo {
    QStringList campos;
    int numero = 0;
};

class LeituraImportacao;
struct RegraArquivo;

// The dates the windows require in the active competência: a decree's, a
// reallocation's, a commitment's and its annulment's, a liquidation's and
// its reversal's, a restos a pagar liquidation's and cancellation's, a cash
// row's, a reconciliation's. An ordinary import refuses one outside the
// imported month; the incorporations, which carry the rows up to the
// competência, one outside its exercise.
bool dataDaCompetencia(QStringView arquivo, QStringView coluna);

// The files whose rows the competência's deletion keeps (the registries the
// set also carries, the suppliers, the accounts' links): a row of theirs
// whose key is already stored is already registered, and skipping it leaves
// nothing out. In any other file such a row is a row left out.
bool repetidaJaCadastrada(QStringView arquivo);

// The files whose rows the import deletes by the competência's MMAA (the
// movements, the chart and the procurements of the month): in an ordinary
// import each row must carry the competência being imported.
bool movimentoDaCompetencia(QStringView arquivo);
// Why such a row of another month (its MMAA) is refused.
QString mesForaDaCompetencia(const QString& mmaa, const QString& competencia);
// A movement's date outside the competência imported, refused as its window
// refuses it: the column, the date and the window's sentence.
QString dataForaDaCompetencia(QStringView arquivo, const QString& coluna, const QDate& data,
                              const QString& competencia);

// The fields of a record that name it or what it refers to (the columns of
// its table's key and the references the record carries): an empty one is
// refused.
const QStringList& camposChaveIntercambio(QStringView arquivo);

// The text columns, besides those a reader marks, where an empty field is
// stored null: the program itself stores null there for "none", and its
// reports and screens test the column for null.
const QStringList& nulosQuandoVazios(QStringView arquivo);

db::Value valorImportado(const LinhaImportada& linha, QStringView coluna);

QString textoImportado(const LinhaImportada& linha, QStringView coluna);

void definirImportado(LinhaImportada& linha, const QString& coluna, const db::Value& valor);

// The key of each table the readers fill, from the year database's primary
// and unique keys; none where the reader numbers the rows itself.
QStringList chaveTabelaImportada(const QString& tabela);

QString chaveImportada(const LinhaImportada& linha, const QStringList& chave);

// The keys of the rows of `tabela` (those `condicao` takes, with its
// parameters, when given), as chaveImportada() writes them.
QSet<QString> chavesTabela(db::Database& banco, db::Transaction& transacao, const QString& tabela,
                           const QStringList& chave, const QString& condicao = {}, const db::Params& parametros = {});

// Reads one file by its rule. False when a row of a deferred file was
// refused (every row is still read, so that every refusal is logged).
bool lerArquivoImportacao(LeituraImportacao& l, const RegraArquivo& r);

// An incorporated body's code moved into its group's block: the column's
// text as the file writes it (integers zero-padded to the field's width)
// becomes G and its characters 2 to k + 1. A null stays null.
void moverParaGrupo(const LeituraImportacao& l, LinhaImportada& linha, QStringView arquivo, const QString& coluna,
                    int k);

// A restos-a-pagar commitment number of an incorporated body moved into its
// block (up to 999.999); a null stays null.
void moverRestosParaGrupo(const LeituraImportacao& l, LinhaImportada& linha, const QString& coluna);

QString juntarImportado(const LinhaImportada& linha, std::initializer_list<QStringView> colunas, QStringView sep);

// The refusal line most files share: "<rótulo> (<colunas>) já cadastrada no
// sistema.", the columns joined by `separador`.
std::function<QString(const LinhaImportada&)> jaCadastrada(const QString& rotulo, const QStringList& colunas,
                                                           const QString& separador = u" "_s);

// A liquidation's note number and series mean nothing without its date, and
// a note value of zero is no note.
void ajustarNotaFiscal(LinhaImportada& linha);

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
    // A row whose reference is missing is logged and skipped: the set does
    // not carry every row the file names (the incorporations' accounts).
    bool referenciaForaDoConjunto = false;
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
    // `n` rows of the file left out by its rule (refused, not stored).
    void deixarDeFora(const QString& arquivo, int n = 1) const
    {
        if (p_.opcoes.deFora && n > 0)
            p_.opcoes.deFora->somar(arquivo, n);
    }
    // Rows of the file being read: its lines, and those stored so far.
    int linhasArquivo() const { return linhasArquivo_; }
    int gravadas() const { return gravadas_; }
    void contarGravada() { ++gravadas_; }
    bool consolidacao() const { return p_.modo == ModoImportacao::Consolidacao; }
    bool digitadas() const { return p_.modo == ModoImportacao::Digitadas; }
    // What the rows name that no key guards (ReferenciasImportacao).
    ReferenciasImportacao& referencias() { return referencias_; }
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
        linhasArquivo_ = 0;
        gravadas_ = 0;
        QByteArray bytes;
        try {
            bytes = bytesArquivoImportacao(QDir(o.pasta).filePath(arquivo_));
        } catch (const ArquivoImportacaoAusente& e) {
            throw FalhaLeituraImportacao(e.what(), kArquivoImportacaoNaoEncontrado);
        } catch (const std::runtime_error& e) {
            throw FalhaLeituraImportacao(e.what(), kArquivoImportacaoIlegivel);
        }
        const TabelaIntercambio& t = tabelaIntercambio(tabela);
        std::vector<LinhaArquivo> linhas;
        for (const auto& [numero, linha] : linhasNumeradas(bytes)) {
            posicionar(arquivo_, numero);
            try {
                linhas.push_back({lerLinhaIntercambio(t, textoWindows1252(linha)), numero});
            } catch (const std::runtime_error& e) {
                throw FalhaLeituraImportacao(e.what(), kLinhaImportacaoDanificada);
            }
        }
        posicionar(arquivo_, 0);
        linhasArquivo_ = static_cast<int>(linhas.size());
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
    // The file the reader stands in, and the first file a row was refused
    // in (the run's error line names it).
    const QString& arquivo() const { return arquivo_; }
    void recusarArquivo()
    {
        if (arquivoRecusado_.isEmpty())
            arquivoRecusado_ = arquivo_;
    }
    void recusarArquivo(const QString& arquivo)
    {
        if (arquivoRecusado_.isEmpty())
            arquivoRecusado_ = arquivo;
    }
    const QString& arquivoRecusado() const { return arquivoRecusado_; }
    // Why the database refused the last row it refused, in its own words.
    const QString& ultimaRecusa() const { return ultimaRecusa_; }
    // Whether it refused it for a key already stored.
    bool ultimaRecusaRepetida() const { return ultimaRecusaRepetida_; }

    // The line's values by the columns' types: text as it stands (an empty
    // field an empty text, but for the columns `nulos` and
    // nulosQuandoVazios() name), an empty number or date null; a number, a
    // date (dd/MM/yyyy) or an amount that cannot be read fails the reader.
    // A movement of another competência (an ordinary import), an empty key
    // field, or a date the windows require in the competência outside it
    // (dataDaCompetencia), a text or an amount its column cannot hold, or
    // a negative amount no window stores (valorNegativoImportado), or a cash
    // row of a kind no window writes (movimentoSemJanela) throws
    // RegistroRecusado, whatever the file's storing rule.
    LinhaImportada converter(QStringView arquivo, const QString& tabela, const QStringList& campos,
                             const QStringList& nulos)
    {
        const TabelaIntercambio& t = tabelaIntercambio(arquivo);
        const auto& tipos = tiposColunas(tabela);
        const auto& limites = limitesNumericos(tabela);
        const QStringList& chave = camposChaveIntercambio(arquivo);
        const QStringList& nulosPrograma = nulosQuandoVazios(arquivo);
        QString chaveVazia;
        LinhaImportada linha;
        linha.reserve(campos.size());
        for (qsizetype i = 0; i < campos.size(); ++i) {
            const QString nome = QString::fromLatin1(t.campos[static_cast<std::size_t>(i)].nome);
            const QString& texto = campos[i];
            const auto tipo = tipos.find(nome);
            if (tipo == tipos.end())
                throw FalhaLeituraImportacao("coluna ausente: " + nome.toStdString());
            if (texto.trimmed().isEmpty() && chave.contains(nome) && chaveVazia.isEmpty())
                chaveVazia = nome;
            if (texto.isEmpty() && (nulos.contains(nome) || nulosPrograma.contains(nome))) {
                linha.emplace_back(nome, db::Value::null());
                continue;
            }
            linha.emplace_back(nome, valorColuna(texto, tipo->second.type, nome));
            // A text longer than its column or an amount past its precision
            // is a damaged record, in any file.
            const auto limite = limites.find(nome);
            if (const QString motivo = campoForaDaColuna(nome, texto, linha.back().second, tipo->second,
                                                         limite == limites.end() ? LimiteNumerico{} : limite->second);
                !motivo.isEmpty())
                throw RegistroRecusado(motivo.toStdString());
        }
        // The import deletes the competência's movements by their MMAA before
        // it reads them back: a row of another month would stay behind the
        // next import of this one, and be stored again beside itself.
        const QString& competencia = p_.opcoes.competencia;
        if (p_.modo == ModoImportacao::Competencia && movimentoDaCompetencia(arquivo)) {
            const QString mmaa = textoImportado(linha, u"MMAA");
            if (mmaa != competencia)
                throw RegistroRecusado(mesForaDaCompetencia(mmaa, competencia).toStdString());
        }
        // An empty key is a damaged record, never a row already registered.
        if (!chaveVazia.isEmpty())
            throw RegistroRecusado(u"campo %1 vazio; ele é chave do registro"_s.arg(chaveVazia).toStdString());
        // A movement dated outside the month it is imported into would stand
        // in one month's balances and another's reports, as no window lets it;
        // the incorporations' rows, of every month up to the competência, in
        // the exercise.
        const int ano = competencia.mid(2, 4).toInt();
        const bool mes = p_.modo == ModoImportacao::Competencia;
        for (const auto& [nome, valor] : linha) {
            if (valor.type() != db::Value::Type::Date || !dataDaCompetencia(arquivo, nome))
                continue;
            const QDate data = valor.asDate();
            const QString texto = data.toString(u"dd/MM/yyyy"_s);
            if (mes && data.toString(u"MMyyyy"_s) != competencia)
                throw RegistroRecusado(dataForaDaCompetencia(arquivo, nome, data, competencia).toStdString());
            if (data.year() != ano)
                throw RegistroRecusado(
                    u"data %1 do campo %2 fora do exercício de %3"_s.arg(texto, nome).arg(ano).toStdString());
        }
        if (const QString motivo = valorNegativoImportado(arquivo, linha); !motivo.isEmpty())
            throw RegistroRecusado(motivo.toStdString());
        if (const QString motivo = movimentoSemJanela(arquivo, linha); !motivo.isEmpty())
            throw RegistroRecusado(motivo.toStdString());
        return linha;
    }

    // Stores the row; false when the database refuses it (ultimaRecusa()
    // says why). A reference the database lacks throws ReferenciaAusente
    // instead. A statement that fails is undone by the database alone;
    // `depois` joins the row's own insert under a savepoint.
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
        ultimaRecusaRepetida_ = false;
        // A refusal the row's file may skip: the database's words, and
        // whether the key was already stored. A reference the database
        // lacks, a lock or a conflict is none.
        const auto recusar = [this](const db::DbError& e) {
            if (e.isLockTimeout() || e.hasCode(db::DbError::kUpdateConflict) || e.isForeignKey())
                return false;
            ultimaRecusa_ = e.message();
            ultimaRecusaRepetida_ = e.isUniqueKey();
            return true;
        };
        if (!depois) {
            try {
                executar(sql, linha);
                return true;
            } catch (const db::DbError& e) {
                if (recusar(e))
                    return false;
                if (e.isForeignKey())
                    throw ReferenciaAusente(referenciaAusente(e).toStdString());
                throw;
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
            if (!recusar(e)) {
                banco_.executeRaw(u"rollback to savepoint LINHA_INTERCAMBIO"_s, t_);
                if (e.isForeignKey())
                    throw ReferenciaAusente(referenciaAusente(e).toStdString());
                throw;
            }
        }
        banco_.executeRaw(
            aceita ? u"release savepoint LINHA_INTERCAMBIO only"_s : u"rollback to savepoint LINHA_INTERCAMBIO"_s, t_);
        return aceita;
    }

    // Why a foreign key refused a row, in words: the values the row names
    // and the table that lacks them ("PCONTAS = 12, que não existe em
    // TBPCONTAS"), read from the engine's text and the key's definition.
    QString referenciaAusente(const db::DbError& e)
    {
        static const QRegularExpression restricao(u"constraint \"([^\"]+)\""_s);
        static const QRegularExpression valor(u"Problematic key value is \\((.*)\\)"_s);
        const QString nome = restricao.match(e.message()).captured(1);
        QString valores = valor.match(e.message()).captured(1);
        valores.remove(u'"');
        QString tabela;
        if (!nome.isEmpty())
            tabela = banco_
                         .value(u"select trim(u.RDB$RELATION_NAME) from RDB$REF_CONSTRAINTS r "
                                u"join RDB$RELATION_CONSTRAINTS u on u.RDB$CONSTRAINT_NAME = r.RDB$CONST_NAME_UQ "
                                u"where r.RDB$CONSTRAINT_NAME = :nome"_s,
                                {{u"nome"_s, nome}}, &t_)
                         .asString();
        if (valores.isEmpty() || tabela.isEmpty())
            return u"a linha se refere a um registro que não existe (%1)"_s.arg(e.message().simplified());
        return u"a linha se refere a %1, que não existe em %2 nem veio nos arquivos (chave %3)"_s.arg(valores, tabela,
                                                                                                      nome);
    }

    // The keys the table holds, as chaveImportada() writes them.
    QSet<QString> chavesExistentes(const QString& tabela, const QStringList& chave, const QString& condicao = {},
                                   const db::Params& parametros = {})
    {
        return chavesTabela(banco_, t_, tabela, chave, condicao, parametros);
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

    const std::map<QString, LimiteNumerico>& limitesNumericos(const QString& tabela)
    {
        auto it = limites_.find(tabela);
        if (it == limites_.end())
            it = limites_.emplace(tabela, limitesNumericosTabela(banco_, t_, tabela)).first;
        return it->second;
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
                throw FalhaLeituraImportacao("número inválido em " + nome.toStdString() + ": " + texto.toStdString(),
                                             kValorImportacaoDanificado);
            return n;
        }
        case F::Currency:
        case F::Float:
            if (texto.isEmpty())
                return db::Value::null();
            try {
                return lerValorIntercambio(texto);
            } catch (const std::runtime_error& e) {
                throw FalhaLeituraImportacao("campo " + nome.toStdString() + ": " + e.what(),
                                             kValorImportacaoDanificado);
            }
        case F::Date:
        case F::DateTime: {
            if (texto.isEmpty())
                return db::Value::null();
            const QDate d = QDate::fromString(texto, u"dd/MM/yyyy"_s);
            if (!d.isValid())
                throw FalhaLeituraImportacao("data inválida em " + nome.toStdString() + ": " + texto.toStdString(),
                                             kDataImportacaoDanificada);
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
    std::map<QString, std::map<QString, LimiteNumerico>> limites_;
    std::map<QString, std::unique_ptr<db::Query>> consultas_;
    ReferenciasImportacao referencias_{banco_, t_};
    bool desfazer_ = false;
    QString arquivo_;
    int linha_ = 0;
    QString arquivoRecusado_;
    QString ultimaRecusa_;
    bool ultimaRecusaRepetida_ = false;
    int linhasArquivo_ = 0;
    int gravadas_ = 0;
};

} // namespace tavrin::intercambio::leitura

#include "db/TamanhoBanco.h"

#include <QFile>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cstdint>

namespace tavrin::db {

namespace {

// The on-disk structure (ODS 12, Firebird 3): every page opens with its type
// byte; the header page (page 0, type 1) holds the page size at byte 16 and
// the structure's version at byte 18; an inventory page (type 2) holds at
// byte 24 how many pages of its range were handed out, and from byte 28 one
// bit per page of its range, set while the page is free. The first
// inventory page is page 1; the nth after it is page n x pagesPerPIP - 1,
// the last page of the range before, handed out once that range is full.
constexpr unsigned char kTipoCabecalho = 1;
constexpr unsigned char kTipoInventario = 2;
constexpr int kInicioBits = 28;
constexpr int kOdsMotor = 12;

std::uint32_t palavra(const QByteArray& b, int i)
{
    const auto byte = [&](int k) { return std::uint32_t(static_cast<unsigned char>(b[i + k])); };
    return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
}

std::uint16_t meiaPalavra(const QByteArray& b, int i)
{
    return std::uint16_t(static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8);
}

} // namespace

TamanhoBanco lerTamanhoBanco(const QString& arquivo)
{
    using E = TamanhoBanco::Estado;
    TamanhoBanco t;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return t;
    t.bytesArquivo = f.size();
    const QByteArray cabecalho = f.read(64);
    constexpr std::array<int, 4> tamanhos{4096, 8192, 16384, 32768};
    if (cabecalho.size() < 64 || static_cast<unsigned char>(cabecalho[0]) != kTipoCabecalho ||
        std::find(tamanhos.begin(), tamanhos.end(), meiaPalavra(cabecalho, 16)) == tamanhos.end()) {
        t.estado = E::Danificado;
        return t;
    }
    t.tamanhoPagina = meiaPalavra(cabecalho, 16);
    t.paginasUsadas = 1;
    // Another structure's inventory may be laid out otherwise.
    if ((meiaPalavra(cabecalho, 18) & 0x7FFF) < kOdsMotor) {
        t.estado = t.bytesArquivo >= t.tamanhoPagina ? E::Inteiro : E::Cortado;
        return t;
    }
    const qint64 pagina = t.tamanhoPagina;
    const qint64 porInventario = (pagina - kInicioBits) * 8;
    for (qint64 sequencia = 0;; ++sequencia) {
        const qint64 numero = sequencia == 0 ? 1 : sequencia * porInventario - 1;
        // The inventory page itself is past the end: the file was cut before it.
        if (t.bytesArquivo < (numero + 1) * pagina) {
            t.paginasUsadas = std::max(t.paginasUsadas, numero + 1);
            t.paginaPerdida = numero;
            t.estado = E::Cortado;
            return t;
        }
        if (!f.seek(numero * pagina))
            return {};
        const QByteArray inventario = f.read(pagina);
        if (inventario.size() < pagina)
            return {};
        if (static_cast<unsigned char>(inventario[0]) != kTipoInventario) {
            t.estado = E::Danificado;
            return t;
        }
        const qint64 usadas = palavra(inventario, 24);
        if (usadas > porInventario) {
            t.estado = E::Danificado;
            return t;
        }
        t.paginasUsadas = std::max(t.paginasUsadas, sequencia * porInventario + usadas);
        // Its last page free: no inventory page comes after this one.
        if (static_cast<unsigned char>(inventario[pagina - 1]) & 0x80)
            break;
    }
    t.estado = t.bytesArquivo >= t.paginasUsadas * pagina ? E::Inteiro : E::Cortado;
    return t;
}

QString conferirTamanhoBanco(const QString& arquivo)
{
    const TamanhoBanco t = lerTamanhoBanco(arquivo);
    switch (t.estado) {
    case TamanhoBanco::Estado::Cortado: {
        // The count went with the page: no figure of pages registered to give.
        if (t.paginaPerdida >= 0)
            return kMsgBancoCortadoSemContagem
                .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(t.bytesArquivo))
                .arg(t.paginaPerdida);
        const qint64 tem = t.bytesArquivo / t.tamanhoPagina;
        return kMsgBancoCortado.arg(tem).arg(t.paginasUsadas).arg(tem * 100 / t.paginasUsadas);
    }
    case TamanhoBanco::Estado::Danificado:
        return kMsgBancoSemCabecalho;
    case TamanhoBanco::Estado::Inteiro:
    case TamanhoBanco::Estado::NaoLido:
        break;
    }
    return {};
}

} // namespace tavrin::db
